/*
 * Turns plain structs into the bytes of a deck file. A test fills a Deck, often with TwoCards and
 * SomeKeys, and Build writes its fields in file order, using the version to decide which are
 * present and how wide they are. Font, WriteKeySet and WriteCard supply the repeated records.
 * Nothing is checked, so a test can also produce an odd file.
 */
#pragma once
// Deck files built byte by byte, in the layout of any format version.
#include "tests/common/testing.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace deckfix {

struct Key {
    QString text;
    qint32 vk = 0;
    qint32 mod = 0;
    qint32 paste = 1;
    qint32 diacritics = 0;
};

struct KeySet {
    QList<Key> keys;
    qint32 perRow = 3;
    qint32 x = -1;
    qint32 y = -1;
};

struct Card {
    QString text[2];
    QByteArray rtf[2];
    QString sound[2];
    quint16 reviews = 0, right = 0, highest = 0xFFFF, current = 0;
    quint32 created = 0x5F000000;
    quint32 data1 = 0x11223344;
    quint16 data2 = 0x5566, data3 = 0x7788;
    // Written without a length, so it has to stay 8 bytes for the card record to keep its layout.
    QByteArray data4 = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    quint32 second = 0x5F000001;
};

struct Deck {
    int version = 24;
    QString face[2] = {QStringLiteral("Arial"), QStringLiteral("Times New Roman")};
    qint32 height[2] = {-16, -21};
    qint32 weight[2] = {400, 700};
    quint8 italic[2] = {0, 1};
    quint32 colour[2] = {0x000000FF, 0x00336699};
    // A side set to false gets a zero flag in the file and its KeySet is skipped.
    bool hasKeys[2] = {true, true};
    KeySet keys[2];
    qint32 wrap[2] = {1, 0};
    QString prompt[2] = {QStringLiteral("Front?"), QStringLiteral("Back?")};
    QString layout[2] = {QStringLiteral("00000407"), QStringLiteral("0000040C")};
    QString path;        // the deck path written in the file
    QString keyPath[2];  // the key-set files named at the end
    QList<Card> cards;
    QByteArray tail;     // bytes after everything (box list of old versions)
};

// The bytes of one font: 60-byte form with an 8-bit face for versions 4 to 12,
// else the 92-byte form.
inline QByteArray Font(const Deck& d, int side)
{
    // The common part is 28 bytes: five 32-bit values and eight single bytes. A face of 32 bytes
    // gives 60, one of 32 UTF-16 units gives 92.
    kxtest::Bytes b;
    b.i32(d.height[side]).i32(0).i32(0).i32(0).i32(d.weight[side]);
    b.u8(d.italic[side]).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0x22);
    if (d.version >= 4 && d.version <= 12) {
        QByteArray face = d.face[side].toLatin1();
        // Pads or cuts to 32 bytes: "Arial" gets 27 zeros, while a name of 32 or more characters
        // ends without a zero.
        face.resize(32, '\0');
        b.raw(face);
    } else {
        for (int i = 0; i < 32; ++i)
            b.u16(i < d.face[side].size() ? d.face[side][i].unicode() : 0);
    }
    return b;
}

inline void WriteKeySet(kxtest::Bytes& b, const KeySet& ks, int v, bool& classSeen)
{
    // Both count forms share this record. Version 7 has text, vk, mod and the zero; 18 puts paste
    // before that zero, and 21 puts diacritics between them.
    auto record = [&](const Key& k) {
        b.str(k.text).i32(k.vk).i32(k.mod);
        if (v >= 18)
            b.i32(k.paste);
        if (v >= 21)
            b.i32(k.diacritics);
        if (v >= 7)
            b.i32(0); // no format
    };
    if (v < 20) {
        b.u16(quint16(ks.keys.size()));
        for (const Key& k : ks.keys) {
            // The first key names its class (number 1); later keys refer to it.
            if (!classSeen) {
                // An MFC class tag: new-class mark, schema 0, name length 10, then the name
                // without a terminator.
                b.u16(0xFFFF).u16(0).u16(10).raw("KeyContent", 10);
                classSeen = true;
            } else {
                // 0x8000 marks a class reference and the low bits give its number, here 1. This
                // holds because no other class comes earlier in the stream.
                b.u16(0x8001);
            }
            record(k);
        }
        return;
    }
    b.i32(qint32(ks.keys.size()));
    for (const Key& k : ks.keys)
        record(k);
    // Versions 20 and 21 already use the 32-bit count but end after the keys.
    if (v >= 22)
        b.i32(ks.perRow).i32(ks.x).i32(ks.y);
}

inline void WriteCard(kxtest::Bytes& b, const Card& c, int v)
{
    if (v >= 9) {
        b.u32(c.created).u32(c.data1).u16(c.data2).u16(c.data3).raw(c.data4);
        if (v >= 10)
            b.u32(c.second);
    }
    for (int side = 0; side < 2; ++side) {
        b.str(c.text[side]);
        // The RTF length is counted in bytes, and an empty side still writes a zero length.
        if (v >= 6)
            b.u32(quint32(c.rtf[side].size())).raw(c.rtf[side]);
    }
    b.str(c.sound[0]).str(c.sound[1]);
    b.u16(c.reviews).u16(c.right).u16(c.highest);
    if (v >= 1)
        b.u16(c.current);
}

inline QByteArray Build(const Deck& d)
{
    const int v = d.version;
    kxtest::Bytes b;
    b.i32(v);
    if (v <= 3)
        b.raw(QByteArray(100, '\x5A'));
    else
        b.raw(Font(d, 0)).raw(Font(d, 1));
    if (v >= 11)
        b.u32(d.colour[0]).u32(d.colour[1]);
    // Shared by both sides: if the front set has declared the class, the back set must only refer
    // to it. An empty front set leaves the declaration to the back.
    bool classSeen = false;
    if (v >= 5) {
        for (int side = 0; side < 2; ++side) {
            b.i32(d.hasKeys[side] ? 1 : 0);
            if (d.hasKeys[side])
                WriteKeySet(b, d.keys[side], v, classSeen);
        }
    }
    if (v >= 8)
        b.i32(d.wrap[0]).i32(d.wrap[1]);
    if (v >= 15)
        b.str(d.prompt[0]).str(d.prompt[1]);
    if (v >= 17)
        b.str(d.layout[0]).str(d.layout[1]);
    if (v >= 24)
        b.str(d.path);
    // The count has 16 bits but every card is written, so a deck must hold at most 65535 cards for
    // the two to agree.
    b.u16(quint16(d.cards.size()));
    for (const Card& c : d.cards)
        WriteCard(b, c, v);
    // From version 24 the path appears twice, before the cards and here; versions 18 to 23 have
    // only this one.
    if (v >= 18)
        b.str(d.path).str(d.keyPath[0]).str(d.keyPath[1]);
    b.raw(d.tail);
    return b;
}

// The text goes in unescaped, so braces and backslashes in it act as RTF.
inline QByteArray Rtf(const char* text)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 ") + text + "\\par}";
}

// Two cards with everything set.
inline QList<Card> TwoCards()
{
    Card a;
    a.text[0] = QStringLiteral("der Hund");
    a.text[1] = QStringLiteral("the dog");
    a.rtf[0] = Rtf("der Hund");
    a.rtf[1] = Rtf("the dog");
    a.reviews = 7;
    a.right = 5;
    a.highest = 3;
    a.current = 2;
    Card b;
    b.text[0] = QStringLiteral("die Katze /* f */");
    b.text[1] = QStringLiteral("the cat");
    b.rtf[0] = Rtf("die Katze");
    b.rtf[1] = Rtf("the cat");
    // Sets this card's data fields apart from those of the first, which keeps the defaults.
    b.data1 = 0x99AABBCC;
    return {a, b};
}

// The caller picks the first key's text, which lets a test make key sets that no other test uses.
inline KeySet SomeKeys(const QString& first)
{
    KeySet ks;
    ks.keys = {Key{first, 0x41, 4, 1, 0}, Key{QStringLiteral("\u00DF"), 0, 0, 0, 1}};
    ks.perRow = 5;
    ks.x = 120;
    ks.y = 80;
    return ks;
}

} // namespace deckfix
