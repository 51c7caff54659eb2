#pragma once
// The list's cards on the clipboard: mime data that owns a card packet and
// renders the own format "application/x-kadrix-vokabeln" (a versioned-archive
// stream of the packet, links as handles) only when a reader asks for it. It
// belongs to the clipboard, so it outlives the window that copied, and the
// packet goes with it when the clipboard is replaced.
#include <QByteArray>
#include <QMimeData>
#include <memory>

class CVWordClipPacket;

class CListMimeData : public QMimeData {
    Q_OBJECT
public:
    static QString Format();

    // Takes the packet over.
    explicit CListMimeData(CVWordClipPacket* packet);
    ~CListMimeData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    CVWordClipPacket* Packet() const { return m_pPacket; }
    // How many times the own format was rendered.
    int Renderings() const { return m_nRenderings; }

    // The packet's cards as text (what other programs paste).
    static QString PacketText(const CVWordClipPacket& packet);
    // The packet's bytes in the own format.
    static QByteArray WritePacket(CVWordClipPacket& packet);
    // A new packet read from the bytes of the own format (the caller owns it),
    // or null when the bytes are not a whole packet; links whose deck or card
    // has gone are left out.
    static CVWordClipPacket* ReadPacket(const QByteArray& bytes);

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    CVWordClipPacket* m_pPacket;
    mutable QByteArray m_bytes;
    mutable bool m_bRendered = false;
    mutable int m_nRenderings = 0;
};
