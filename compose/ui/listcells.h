#pragma once
// The cells of a list window: one card side as rich text, read into a text
// document laid out at the cell's width and drawn with a painter. Laid-out
// sides are kept in a bounded cache keyed by card, side, width and selection,
// so a screenful drawn again costs no reading; the owner empties it whenever
// the cards may have changed.
#include "compose/listrules.h"
#include "platform/charformat.h"

#include <QHash>
#include <QColor>
#include <QImage>
#include <QRect>
#include <deque>
#include <memory>

class QPainter;
class QTextDocument;
class VWord;

// What DrawCell needs besides the card.
struct ListCellStyle {
    CHARFORMAT format;       // the document's format of the side
    bool rtf = true;         // the document's rich-text flag
    QColor highlight;        // selected cells: background
    QColor highlightText;    //                 text
};

class CListCells {
public:
    // At most `maxCells` laid-out sides are kept.
    explicit CListCells(int maxCells = 600);
    ~CListCells();

    // Renders one side of `card` into `rect`. On screen `rect` is in pixels;
    // when printing it is in twips and the painter's device gives the scale.
    // A selected cell gets the highlight background and text colour; an
    // unselected side with a sound shows the sound icon at its top right (on
    // screen only).
    void DrawCell(QPainter& painter, const QRect& rect, VWord* card, const ListCellStyle& style, int side,
                  bool printing, bool selected);

    // The height in pixels of one side of `card` laid out `width` pixels wide.
    int SideHeight(VWord* card, const ListCellStyle& style, int side, int width);

    void Clear();
    int CachedCount() const { return int(m_cache.size()); }
    // Side layouts made since the cache was made (reads of a card's text).
    int Layouts() const { return m_nLayouts; }

    // The 16 x 16 sound icon.
    static const QImage& SoundIcon();

private:
    QTextDocument* layout(VWord* card, const ListCellStyle& style, int side, int width, bool selected);

    // The laid-out sides, and their keys oldest first: the oldest goes when
    // the cache is full.
    QHash<ListCellKey, std::shared_ptr<QTextDocument>> m_cache;
    std::deque<ListCellKey> m_order;
    int m_nMax;
    int m_nLayouts = 0;
};
