// Reads a batch of typical card sides (rich-edit RTF of a few hundred bytes)
// into documents and writes them back, and prints the time taken; in the same
// run, as a baseline, Qt's own QTextDocument::setHtml of the same text in the
// same formats.
//   cmake --build build --target rtf_bench && ./build/rtf_bench [sides]
#include "bench/bench_common.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Each word as RTF, and as text in a font of the Western and of the Cyrillic
// character set (the \\' bytes are in the font's code page).
struct Word {
    const char* rtf;
    const char16_t* western;
    const char16_t* cyrillic;
};
const Word kWords[] = {
    {"Haus", u"Haus", u"Haus"},
    {"der Baum", u"der Baum", u"der Baum"},
    {"M\\'e4dchen", u"M\u00e4dchen", u"M\u0434dchen"},
    {"gro\\'df", u"gro\u00df", u"gro\u042f"},
    {"\\u1078?\\u1080?\\u1079?\\u1085?\\u1100?", u"\u0436\u0438\u0437\u043d\u044c", u"\u0436\u0438\u0437\u043d\u044c"},
    {"la maison", u"la maison", u"la maison"},
    {"r\\'eaver", u"r\u00eaver", u"r\u043aver"},
    {"the tree", u"the tree", u"the tree"},
    {"schnell", u"schnell", u"schnell"},
    {"\\u1095?\\u1080?\\u1090?\\u1072?\\u1090?\\u1100?", u"\u0447\u0438\u0442\u0430\u0442\u044c",
     u"\u0447\u0438\u0442\u0430\u0442\u044c"},
};

// Side i: two paragraphs. Arial 12 pt "w1 **w2**, w3" with w3 red; then
// italic Arial 10 pt "(i) ", and Times New Roman (Cyrillic) 10 pt
// "w4 _Beispiel_ w5" with w5 navy.
QByteArray Side(int i)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                     "{\\f1\\froman\\fprq2\\fcharset204 Times New Roman;}}\r\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs24 ";
    rtf += kWords[i % 10].rtf;
    rtf += " \\b ";
    rtf += kWords[(i / 10) % 10].rtf;
    rtf += "\\b0 , \\cf1 ";
    rtf += kWords[(i / 100) % 10].rtf;
    rtf += "\\cf0\\par\r\n\\i\\fs20 (";
    rtf += QByteArray::number(i);
    rtf += ") \\i0\\f1 ";
    rtf += kWords[(i / 7) % 10].rtf;
    rtf += " \\ul Beispiel\\ulnone  \\cf2 ";
    rtf += kWords[(i / 3) % 10].rtf;
    rtf += "\\cf0\\f0\\fs24\\par\r\n}\r\n";
    return rtf;
}

// The same side in HTML.
QString SideHtml(int i)
{
    auto w = [](int k) { return QString::fromUtf16(kWords[k % 10].western); };
    auto c = [](int k) { return QString::fromUtf16(kWords[k % 10].cyrillic); };
    return QStringLiteral("<p style=\"margin:0\"><span style=\"font-family:Arial;font-size:12pt\">%1 <b>%2</b>, "
                          "<span style=\"color:#ff0000\">%3</span></span></p>"
                          "<p style=\"margin:0\"><span style=\"font-family:Arial;font-size:10pt;font-style:italic\">"
                          "(%4) </span><span style=\"font-family:'Times New Roman';font-size:10pt\">%5 "
                          "<u>Beispiel</u> <span style=\"color:#000080\">%6</span></span></p>")
        .arg(w(i), w(i / 10), w(i / 100), QString::number(i), c(i / 7), c(i / 3));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 32000;

    std::vector<QByteArray> sides;
    std::vector<QString> html;
    sides.reserve(size_t(count));
    html.reserve(size_t(count));
    qint64 inBytes = 0, htmlBytes = 0;
    for (int i = 0; i < count; ++i) {
        sides.push_back(Side(i));
        html.push_back(SideHtml(i));
        inBytes += sides.back().size();
        htmlBytes += html.back().toUtf8().size();
    }

    // Each pass over all sides, a few times; the medians count.
    std::vector<double> reads, writes, htmls;
    qint64 outBytes = 0;
    int sameText = 0;
    QElapsedTimer t;
    for (int run = 0; run < bench::kRuns; ++run) {
        qint64 readNs = 0, writeNs = 0, htmlNs = 0;
        outBytes = 0;
        sameText = 0;
        for (int i = 0; i < count; ++i) {
            QTextDocument doc;
            t.start();
            ReadRtf(sides[size_t(i)], doc);
            readNs += t.nsecsElapsed();
            t.start();
            const QByteArray out = WriteRtf(doc);
            writeNs += t.nsecsElapsed();
            outBytes += out.size();

            QTextDocument viaHtml;
            t.start();
            viaHtml.setHtml(html[size_t(i)]);
            htmlNs += t.nsecsElapsed();
            if (run == 0 && viaHtml.toPlainText() == doc.toPlainText())
                ++sameText;
        }
        reads.push_back(readNs / 1e6);
        writes.push_back(writeNs / 1e6);
        htmls.push_back(htmlNs / 1e6);
        if (run == 0 && sameText != count)
            std::fprintf(stderr, "%d of %d sides read to another text than their HTML\n", count - sameText, count);
    }
    const double read = bench::MedianOf(reads), write = bench::MedianOf(writes), viaHtml = bench::MedianOf(htmls);
    std::printf("%d sides, %.0f bytes of RTF each on average (%.0f of HTML); medians of %d passes\n", count,
                double(inBytes) / count, double(htmlBytes) / count, bench::kRuns);
    std::printf("read RTF       %8.1f ms  (%.1f us per side; %.2f x setHtml, target at most 1)\n", read,
                read * 1e3 / count, read / viaHtml);
    std::printf("setHtml        %8.1f ms  (%.1f us per side)\n", viaHtml, viaHtml * 1e3 / count);
    std::printf("write RTF      %8.1f ms  (%.1f us per side, %.0f bytes each)\n", write, write * 1e3 / count,
                double(outBytes) / count);
    return 0;
}
