/*
 * Hands a card packet to the clipboard in two formats and reads one back from bytes. A request
 * arrives at retrieveData, which writes plain text anew each time but keeps the bytes of the own
 * format after the first rendering. WritePacket and ReadPacket are counterparts: both run the
 * packet's Serialize over a memory file, once storing and once loading.
 */
#include "compose/listmime.h"

#include "cards/clippacket.h"
#include "cards/versionarchive.h"
#include "port/portfilter.h"
#include "platform/exceptions.h"
#include "platform/file.h"

QString CListMimeData::Format() { return QStringLiteral("application/x-kadrix-vokabeln"); }

CListMimeData::CListMimeData(CVWordClipPacket* packet) : m_pPacket(packet) {}

CListMimeData::~CListMimeData()
{
    if (m_pPacket) {
        m_pPacket->DeleteContents();
        delete m_pPacket;
    }
}

QStringList CListMimeData::formats() const
{
    return {Format(), QStringLiteral("text/plain")};
}

bool CListMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == Format() || mimeType == QLatin1String("text/plain");
}

QString CListMimeData::PacketText(const CVWordClipPacket& packet)
{
    // The cards as the text export writes them: a deck's copies, or the cards
    // a box's links point to.
    CPortFilter filter;
    filter.LoadSettings();
    QString text;
    // The links are used only when the packet holds no cards of its own.
    filter.WriteText(text, packet.m_cards.IsEmpty() ? packet.m_links : packet.m_cards);
    return text;
}

QVariant CListMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!m_pPacket)
        return QVariant();
    if (mimeType == QLatin1String("text/plain"))
        return PacketText(*m_pPacket);
    if (mimeType != Format())
        return QVariant();
    // Rendering waits for the first request, so the bytes show the packet as it is then, and later
    // requests get the same bytes.
    if (!m_bRendered) {
        m_bytes = WritePacket(*m_pPacket);
        m_bRendered = true;
        ++m_nRenderings;
    }
    return m_bytes;
}

QByteArray CListMimeData::WritePacket(CVWordClipPacket& packet)
{
    CMemFile file(4096);
    {
        CVersionArchive ar(&file, CArchive::store, 4096);
        packet.Serialize(ar);
        // Close flushes what the archive still buffers, so it must come before the file's bytes
        // are taken.
        ar.Close();
    }
    return file.Data();
}

CVWordClipPacket* CListMimeData::ReadPacket(const QByteArray& bytes)
{
    auto packet = std::make_unique<CVWordClipPacket>();
    try {
        CMemFile file(bytes);
        CVersionArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        packet->Serialize(ar);
    } catch (const CException&) {
        return nullptr; // what was read is deleted by the packet's reader
    }
    // Ownership passes to the caller only after a complete read.
    return packet.release();
}
