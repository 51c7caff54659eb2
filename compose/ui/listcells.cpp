/*
 * Turns card sides into laid-out text documents, then measures or paints them. DrawCell and
 * SideHeight both go through layout(), which returns a cached document or reads the side anew and
 * stores it. The cache and the queue of its keys change together, so they hold the same keys.
 */
#include "compose/ui/listcells.h"
#include <cmath>

#include "cards/vword.h"
#include "platform/charformatbridge.h"
#include "platform/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>

CListCells::CListCells(int maxCells) : m_nMax(qMax(maxCells, 1)) {}

CListCells::~CListCells() = default;

void CListCells::Clear()
{
    m_cache.clear();
    m_order.clear();
}

QTextDocument* CListCells::layout(VWord* card, const ListCellStyle& style, int side, int width, bool selected)
{
    // The style is not part of the key: after a change of format or colours, cells already laid
    // out keep the old look until Clear().
    const ListCellKey key{card, side, width, selected};
    const auto found = m_cache.constFind(key);
    if (found != m_cache.constEnd())
        return found->get();
    // Eviction goes by age of insertion, since a hit above does not move its key back in the
    // queue. The pointer returned here is valid only until its entry is evicted or cleared.
    while (int(m_order.size()) >= m_nMax) {
        m_cache.remove(m_order.front());
        m_order.pop_front();
    }
    auto made = std::make_shared<QTextDocument>();
    QTextDocument* doc = made.get();
    // Qt's default margin would add to the height SideHeight reports and shift the drawn text.
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    const QTextCharFormat base = ToTextCharFormat(style.format);
    doc->setDefaultFont(base.font());
    CRtfMemFile& rtf = card->GetRtf(side);
    if (style.rtf && rtf.GetLength() > 0) {
        ReadRtf(rtf.Data(), *doc);
    } else {
        QTextCursor c(doc);
        c.insertText(card->GetText(side), base);
    }
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    if (selected) {
        QTextCharFormat colour;
        // Only the foreground is set, so the merge replaces colours from the rich text but keeps
        // its fonts and sizes.
        colour.setForeground(style.highlightText);
        all.mergeCharFormat(colour);
    }
    // At least 1, because a narrow printed cell can round down to 0 pixels.
    doc->setTextWidth(qMax(width, 1));
    ++m_nLayouts;
    m_cache.insert(key, std::move(made));
    m_order.push_back(key);
    return doc;
}

void CListCells::DrawCell(QPainter& painter, const QRect& rect, VWord* card, const ListCellStyle& style, int side,
                          bool printing, bool selected)
{
    if (!card || rect.width() <= 0 || rect.height() <= 0)
        return;
    // Printing: the rectangle is in twips; the text is laid out at the device's
    // pixels and drawn scaled back into twips.
    qreal scale = 1.0;
    QRect px = rect;
    if (printing) {
        const int dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
        // An inch has 1440 twips: at 600 dpi the scale is 2.4, and a cell 4800 twips wide is laid
        // out 2000 pixels wide.
        scale = 1440.0 / qMax(dpi, 1);
        px = QRect(0, 0, int(rect.width() / scale), int(rect.height() / scale));
    }
    QTextDocument* doc = layout(card, style, side, px.width(), selected);
    if (!doc)
        return;
    painter.save();
    if (printing) {
        painter.translate(rect.topLeft());
        painter.scale(scale, scale);
    } else {
        painter.translate(px.topLeft());
    }
    const QRectF clip(0, 0, px.width(), px.height());
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text without a colour of its own takes this one.
    context.palette.setColor(QPalette::Text, selected ? style.highlightText : painter.pen().color());
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
    // Drawn after restore(), so in the painter's own coordinates. In a cell from x 0 to 99 the
    // icon starts at 82 and leaves two pixels free on the right.
    if (!printing && !selected && !card->GetSoundPath(side).isEmpty())
        painter.drawImage(QPoint(rect.right() + 1 - 18, rect.top() + 1), SoundIcon());
}

const QImage& CListCells::SoundIcon()
{
    static const QImage icon = [] {
        QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // A speaker and two sound waves.
        QPainterPath speaker;
        speaker.moveTo(2, 6);
        speaker.lineTo(5, 6);
        speaker.lineTo(9, 2.5);
        speaker.lineTo(9, 13.5);
        speaker.lineTo(5, 10);
        speaker.lineTo(2, 10);
        speaker.closeSubpath();
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(70, 110, 190));
        p.drawPath(speaker);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(70, 110, 190), 1.3));
        p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
        p.drawArc(QRectF(7, 2.5, 8, 11), -60 * 16, 120 * 16);
        return img;
    }();
    return icon;
}

int CListCells::SideHeight(VWord* card, const ListCellStyle& style, int side, int width)
{
    // Uses the unselected layout, which DrawCell then finds in the cache at the same width.
    QTextDocument* doc = card && width > 0 ? layout(card, style, side, width, false) : nullptr;
    return doc ? int(std::ceil(doc->size().height())) : 0;
}
