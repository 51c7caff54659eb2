/*
 * Gives the import/export tests a closed world: SetUp swaps in a fresh working folder and notes
 * the global settings that tests change, and TearDown writes them back, so one test's separators
 * don't reach the next. The helpers form one path: WriteFile or NewCard supplies input, Prepare
 * ties a CPortFilter to a deck and a file name, and Cards or ReadFile turns the outcome into plain
 * values. A Card compares as two Sides of text and sound, which leaves rich text to the tests that
 * need it.
 */
#pragma once
// A folder of its own as the working directory, a recorder of message boxes,
// scripted window services and a deck to fill, for the import/export tests.
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "port/portfilter.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QFile>
#include <array>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace porttest {

// A card side as the tests compare it.
struct Side {
    QString text;
    QString sound;
    friend bool operator==(const Side&, const Side&) = default;
};
using Card = std::pair<Side, Side>;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Side;
// without it a failed comparison would print raw bytes.
inline void PrintTo(const Side& s, std::ostream* os)
{
    *os << '"' << s.text.toStdString() << "\" sound \"" << s.sound.toStdString() << '"';
}

class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>(kxtest::TempDir() + QStringLiteral("/port-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        m_oldWork = GetWorkingDirectory();
        SetWorkingDirectory(m_dir->path());
        CAppSettings& s = GetAppSettings();
        m_oldAutoAdd = s.m_bAutoAdd;
        s.m_bAutoAdd = 0;
        // TearDown reads these back by index, so a further value has to be added in both places
        // and in the size of the array.
        m_oldCodes = {s.m_nSeperatorStart, s.m_nSeperatorEnd, s.m_nVoiceSeperatorStart, s.m_nVoiceSeperatorEnd,
                      s.m_bPortFilenames, s.m_bCollectSeperators};
        m_oldWhitespaces = s.m_strWhitespaces;
    }
    void TearDown() override
    {
        CAppSettings& s = GetAppSettings();
        s.m_bAutoAdd = m_oldAutoAdd;
        s.m_nSeperatorStart = m_oldCodes[0];
        s.m_nSeperatorEnd = m_oldCodes[1];
        s.m_nVoiceSeperatorStart = m_oldCodes[2];
        s.m_nVoiceSeperatorEnd = m_oldCodes[3];
        s.m_bPortFilenames = m_oldCodes[4];
        s.m_bCollectSeperators = m_oldCodes[5];
        s.m_strWhitespaces = m_oldWhitespaces;
        SetWorkingDirectory(m_oldWork);
    }

    QString Path(const QString& name) const { return m_dir->path() + u'/' + name; }
    void WriteFile(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The filter over `doc` with the default settings.
    static void Prepare(CPortFilter& filter, CKadroDoc& doc, const QString& path = QString())
    {
        // The filter keeps a plain pointer, so the deck has to outlive its use.
        filter.m_pDoc = &doc;
        filter.m_strFileName = path;
    }

    static QList<Card> Cards(CKadroDoc& doc)
    {
        QList<Card> out;
        CVWordList* list = doc.GetCardList();
        for (POSITION p = list->GetHeadPosition(); p;) {
            auto* c = static_cast<VWord*>(CObList::GetNext(p));
            out.append({{c->GetText(0), c->GetSoundPath(0)}, {c->GetText(1), c->GetSoundPath(1)}});
        }
        return out;
    }

    static VokVWord* NewCard(const QString& front, const QString& back)
    {
        auto* c = new VokVWord;
        c->GetText(0) = front;
        c->GetText(1) = back;
        return c;
    }

    kxtest::MessageRecorder rec;
    kxtest::FakeWindowServices services;

private:
    // Deletes the folder when destroyed, which comes after TearDown has already left it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldWork;
    int m_oldAutoAdd = 0;
    std::array<int, 6> m_oldCodes{};
    QString m_oldWhitespaces;
};

} // namespace porttest
