// Writes the sample project that a first start copies into the working
// directory: two decks (German-English, French-English) and the project
// "Sample.bsy" with its pool and five boxes, all cards in the pool. The files
// are written by the program's own document classes.
//
//   cmake --build build --target kadrix_makesample
//   ./build/kadrix_makesample res/Samples
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/charformatbridge.h"
#include "platform/rtfimages.h"
#include "platform/rtfwriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

// One card: front becomes side 0 and back side 1. Both are read as UTF-8, so umlauts and accents
// must reach the program in that encoding.
struct Pair {
    const char* front;
    const char* back;
};

// "/* */" marks a hint, "/&/" separates answers that are all right.
const Pair kGerman[] = {
    {"das Haus", "the house"}, {"der Baum", "the tree"}, {"der Hund", "the dog /&/ the hound"},
    {"die Katze", "the cat"}, {"das Buch", "the book"}, {"der Tisch", "the table"},
    {"der Stuhl", "the chair"}, {"das Fenster", "the window"}, {"die Tür", "the door"},
    {"die Straße", "the street /&/ the road"}, {"das Auto", "the car /&/ the automobile"},
    {"der Zug", "the train"}, {"das Wasser", "the water"}, {"das Brot", "the bread"},
    {"die Milch", "the milk"}, {"der Apfel", "the apple"}, {"die Schule", "the school"},
    {"der Lehrer /* männlich */", "the teacher"}, {"die Freundin /* weiblich */", "the friend /* female */"},
    {"die Stadt", "the town /&/ the city"}, {"das Dorf", "the village"}, {"der Berg", "the mountain"},
    {"der Fluss", "the river"}, {"das Meer", "the sea"}, {"die Sonne", "the sun"}, {"der Mond", "the moon"},
    {"der Stern", "the star"}, {"groß", "big /&/ large /&/ tall"}, {"klein", "small /&/ little"},
    {"schnell", "fast /&/ quick"}, {"langsam", "slow"}, {"heute", "today"}, {"morgen", "tomorrow"},
    {"gestern", "yesterday"}, {"laufen", "to run"}, {"lesen /* er liest */", "to read"},
    {"schreiben", "to write"}, {"sprechen /* er spricht */", "to speak /&/ to talk"},
    {"Guten Morgen!", "Good morning!"}, {"Wie geht es dir?", "How are you?"},
};

// main takes the length with std::size, so rows can be added or removed here without changing a
// count elsewhere.
const Pair kFrench[] = {
    {"la maison", "the house"}, {"l'arbre /* masculin */", "the tree"}, {"le chien", "the dog"},
    {"le chat", "the cat"}, {"le livre", "the book"}, {"la table", "the table"}, {"la chaise", "the chair"},
    {"la fenêtre", "the window"}, {"la porte", "the door"}, {"la rue", "the street"},
    {"la voiture", "the car"}, {"le train", "the train"}, {"l'eau /* féminin */", "the water"},
    {"le pain", "the bread"}, {"le lait", "the milk"}, {"la pomme", "the apple"},
    {"l'école /* féminin */", "the school"}, {"le professeur", "the teacher"}, {"l'ami", "the friend"},
    {"la ville", "the town /&/ the city"}, {"le village", "the village"}, {"la montagne", "the mountain"},
    {"le fleuve", "the river /* flowing into the sea */"}, {"la mer", "the sea"}, {"le soleil", "the sun"},
    {"la lune", "the moon"}, {"l'étoile /* féminin */", "the star"}, {"grand", "big /&/ tall"},
    {"petit", "small /&/ little"}, {"rapide", "fast /&/ quick"}, {"lent", "slow"},
    {"aujourd'hui", "today"}, {"demain", "tomorrow"}, {"hier", "yesterday"}, {"courir", "to run"},
    {"lire", "to read"}, {"écrire", "to write"}, {"parler", "to speak /&/ to talk"},
    {"Bonjour !", "Good morning! /&/ Hello!"}, {"Comment ça va ?", "How are you?"},
};

// A small drawing of a house for the picture card.
QImage HousePicture()
{
    // A new QImage holds undefined pixels, so the fill has to come before any drawing.
    QImage image(96, 80, QImage::Format_RGB32);
    image.fill(QColor(235, 244, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(240, 220, 170));
    p.drawRect(20, 36, 56, 38);
    p.setBrush(QColor(190, 70, 60));
    // Later shapes cover earlier ones. The roof's base at y 38 lies 2 pixels below the top of the
    // wall at 36, so no gap shows, and it stands out 8 pixels on both sides of the wall, which
    // runs from x 20 to 76.
    const QPointF roof[] = {{12, 38}, {48, 8}, {84, 38}};
    p.drawPolygon(roof, 3);
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(42, 52, 14, 22);
    p.setBrush(QColor(160, 210, 240));
    p.drawRect(26, 44, 12, 10);
    p.drawRect(60, 44, 12, 10);
    return image;
}

// One side's rich text in the deck's format, with an optional picture after
// the text.
QByteArray SideRtf(const CHARFORMAT& format, const QString& text, const QImage& picture)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(text, ToTextCharFormat(format));
    // A null image means no picture. Otherwise a new block puts the picture in a paragraph of its
    // own below the text.
    if (!picture.isNull()) {
        cursor.insertBlock();
        InsertImage(cursor, picture);
    }
    return WriteRtf(doc);
}

// Creates the deck through the document pool under the given path and fills it with one card per
// pair, in table order. The caller must not delete the returned deck: it belongs to the pool,
// which main empties at the end. Nothing is written to disk yet.
CVokDoc* MakeDeck(const QString& path, const Pair* pairs, int count, bool withPicture)
{
    auto* deck = static_cast<CVokDoc*>(GetDocPool().CreateDocument(path, RUNTIME_CLASS(CVokDoc)));
    for (int i = 0; i < count; ++i) {
        auto* card = new VokVWord;
        const QString sides[2] = {QString::fromUtf8(pairs[i].front), QString::fromUtf8(pairs[i].back)};
        for (int side = 0; side < 2; ++side) {
            // Plain text and rich text come from the same string, so the two stay in step; the
            // hint and answer marks are kept in both.
            card->GetText(side) = sides[side];
            // Just the back of the first card gets the drawing, and just in a deck made with
            // withPicture. That is "the house" in the German deck, so the first row of that table
            // has to stay the house.
            const QImage picture = withPicture && i == 0 && side == 1 ? HousePicture() : QImage();
            card->GetRtf(side).SetData(SideRtf(deck->GetCharFormat(side), sides[side], picture));
        }
        deck->AddCard(card);
    }
    return deck;
}

} // namespace

// Builds decks and project in a temporary folder, saves them there and copies the files to the
// target at the end, so an error while building leaves the target untouched. Returns 0 on success,
// 1 when saving the project or copying fails, and 2 on wrong usage.
int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when it is
    // constructed. With the offscreen plugin the tool also runs on a build machine without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, because Qt removes the options it knows from
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kadrix_makesample <folder>\n");
        return 2;
    }
    // A relative folder is resolved against the current directory.
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Written in a neutral folder named like the target; a first start moves
    // the paths along with the copied files.
    QTemporaryDir temp;
    // Lies inside the temporary directory, which is removed with everything in it when temp goes
    // out of scope, on the early returns too.
    const QString folder = QDir(temp.path()).filePath(QStringLiteral("Samples"));
    QDir().mkpath(folder);
    auto file = [&](const QString& name) { return QDir(folder).filePath(name); };

    // The paths given here are where SaveDocumentToOwnPath writes the decks below.
    CVokDoc* german = MakeDeck(file("German-English.vok"), kGerman, int(std::size(kGerman)), true);
    CVokDoc* french = MakeDeck(file("French-English.vok"), kFrench, int(std::size(kFrench)), false);
    SaveDocumentToOwnPath(german);
    SaveDocumentToOwnPath(french);

    // Created with new and owned by main, unlike the decks, so it is deleted by hand below.
    auto* project = new CBox;
    project->SetPath(file("Sample.bsy"));
    // The .bar file is added first, ahead of the numbered boxes Sample.b1 to Sample.b5.
    project->AddBox(file("Sample.bar"));
    for (int i = 1; i <= 5; ++i)
        project->AddBox(file("Sample.b") + QString::number(i));
    // AddToProject is given no project, so this one has to be made the current one before the
    // decks are added.
    GetDocPool().SetCurrentProject(project);
    german->AddToProject(false);
    french->AddToProject(false);
    if (!project->Save()) {
        std::fprintf(stderr, "could not write the project\n");
        return 1;
    }
    // Taken out of the pool before the delete, so that the pool is not left pointing to a deleted
    // project.
    GetDocPool().SetCurrentProject(nullptr);
    delete project;
    GetDocPool().DeleteAllDocuments();

    QDir().mkpath(target);
    // Copies whatever plain files the saving produced, so no second list of names has to be kept
    // here.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        // QFile::copy refuses to overwrite, so a file from an earlier run must go first. The
        // result is not checked because the file is often not there; if an old one cannot be
        // removed, the copy fails and reports it. Files with other names in the target stay.
        QFile::remove(QDir(target).filePath(name));
        if (!QFile::copy(QDir(folder).filePath(name), QDir(target).filePath(name))) {
            // Files copied before the failure stay in the target, and their paths have already
            // been printed.
            std::fprintf(stderr, "could not copy %s\n", qPrintable(name));
            return 1;
        }
        std::printf("%s\n", qPrintable(QDir(target).filePath(name)));
    }
    return 0;
}
