#include "platform/rtfreader.h"

#include "platform/charformatbridge.h"
#include "platform/codepage.h"
#include "platform/rtfimages.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kMaxDepth = 200;         // deeper groups are skipped whole
constexpr int kMaxUnicodeSkip = 16;    // a larger \ucN is damaged input
constexpr int kMaxImageMegabytes = 64; // decoded picture size limit
constexpr int kMaxPictureSide = 8000;  // pixels, shown size

// ---------------------------------------------------------------- code pages

int CodePageForCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0; // ANSI, default, symbol: the document's code page
    }
}

const char* CodePageName(int cp)
{
    switch (cp) {
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 1361: return "johab";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    default: return nullptr;
    }
}

class Decoders {
public:
    QString Decode(int cp, const QByteArray& bytes)
    {
        if (cp == 1252 || cp == 0)
            return DecodeCp1252(bytes);
        auto it = m_decoders.find(cp);
        if (it == m_decoders.end()) {
            std::unique_ptr<QStringDecoder> d;
            if (const char* name = CodePageName(cp)) {
                d = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
                if (!d->isValid())
                    d.reset();
            }
            it = m_decoders.emplace(cp, std::move(d)).first;
        }
        if (!it->second)
            return DecodeCp1252(bytes);
        QString out = it->second->decode(bytes);
        // A decoder marks bytes it cannot map with a control character.
        out.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0xFFFC; });
        return out;
    }

private:
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

// ---------------------------------------------------------------- pictures

enum class PictKind { Unknown, Png, Jpeg, Dib, Ddb, Other };

struct Picture {
    PictKind kind = PictKind::Unknown;
    QByteArray data;
    int nibble = -1; // pending high half of a hex byte
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int bitsPixel = 1, widthBytes = 0;
    qsizetype groupStart = 0;
    int depth = 0;
};

QImage DecodeWithLimit(const QByteArray& data, const char* format)
{
    QBuffer buf;
    buf.setData(data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    reader.setAllocationLimit(kMaxImageMegabytes);
    reader.setAutoTransform(false);
    return reader.read();
}

// A DIB is a bitmap file without its 14-byte file header.
QImage DecodeDib(const QByteArray& dib)
{
    if (dib.size() < 40)
        return QImage();
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return QImage();
    qint64 width, height;
    int bitCount;
    quint32 compression = 0, colorsUsed = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(p + 4);
        height = qFromLittleEndian<qint16>(p + 6);
        bitCount = qFromLittleEndian<quint16>(p + 10);
    } else {
        width = qFromLittleEndian<qint32>(p + 4);
        height = qFromLittleEndian<qint32>(p + 8);
        bitCount = qFromLittleEndian<quint16>(p + 14);
        compression = qFromLittleEndian<quint32>(p + 16);
        colorsUsed = qFromLittleEndian<quint32>(p + 32);
    }
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || bitCount <= 0 || bitCount > 32)
        return QImage();
    if (width * height > qint64(kMaxImageMegabytes) * 1024 * 1024 / 4)
        return QImage();
    // Uncompressed bits must be there; this keeps a damaged header from asking
    // for a huge image.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    if (compression == 0 && stride * height > dib.size())
        return QImage();
    qint64 paletteEntries = 0;
    if (bitCount <= 8)
        paletteEntries = colorsUsed ? colorsUsed : (1 << bitCount);
    else if (colorsUsed)
        paletteEntries = colorsUsed;
    qint64 palette = paletteEntries * (headerSize == 12 ? 3 : 4);
    if (headerSize == 40 && (compression == 3 || compression == 6))
        palette += compression == 3 ? 12 : 16;
    const qint64 offset = 14 + headerSize + palette;
    if (offset > 14 + dib.size())
        return QImage();
    QByteArray file;
    file.reserve(dib.size() + 14);
    file.append("BM", 2);
    char word[4];
    qToLittleEndian<quint32>(quint32(dib.size() + 14), word);
    file.append(word, 4);
    file.append(4, '\0');
    qToLittleEndian<quint32>(quint32(offset), word);
    file.append(word, 4);
    file.append(dib);
    return DecodeWithLimit(file, "BMP");
}

// A device-dependent bitmap: raw rows, top first, described by the picture's
// control words.
QImage DecodeDdb(const Picture& pic)
{
    const int w = pic.picw, h = pic.pich;
    if (w <= 0 || h <= 0 || qint64(w) * h > qint64(kMaxImageMegabytes) * 1024 * 1024 / 4)
        return QImage();
    const int bpp = pic.bitsPixel;
    if (bpp != 1 && bpp != 24 && bpp != 32)
        return QImage();
    const qint64 minStride = (qint64(w) * bpp + 7) / 8;
    const qint64 stride = pic.widthBytes > 0 ? pic.widthBytes : ((minStride + 1) / 2) * 2;
    if (stride < minStride || stride * h > pic.data.size())
        return QImage();
    QImage img(w, h, QImage::Format_RGB32);
    const auto* bits = reinterpret_cast<const uchar*>(pic.data.constData());
    for (int y = 0; y < h; ++y) {
        const uchar* row = bits + y * stride;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (bpp == 1) {
                const bool set = row[x / 8] & (0x80 >> (x % 8));
                out[x] = set ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uchar* px = row + x * (bpp / 8);
                out[x] = qRgb(px[2], px[1], px[0]);
            }
        }
    }
    return img;
}

// ---------------------------------------------------------------- reader state

// ---------------------------------------------------------------- control words

enum class Kw : int {
    unknown,
    k_aftncn,
    k_aftnsep,
    k_aftnsepc,
    k_annotation,
    k_ansi,
    k_ansicpg,
    k_atnauthor,
    k_atnid,
    k_author,
    k_b,
    k_bin,
    k_bkmkend,
    k_bkmkstart,
    k_blipuid,
    k_blue,
    k_bullet,
    k_buptim,
    k_category,
    k_cell,
    k_cf,
    k_colorschememapping,
    k_colortbl,
    k_comment,
    k_company,
    k_cpg,
    k_creatim,
    k_datastore,
    k_deff,
    k_dibitmap,
    k_dn,
    k_doccomm,
    k_docvar,
    k_emdash,
    k_emfblip,
    k_emspace,
    k_endash,
    k_enspace,
    k_f,
    k_falt,
    k_fchars,
    k_fcharset,
    k_fdecor,
    k_filetbl,
    k_fldinst,
    k_fldrslt,
    k_fmodern,
    k_fnil,
    k_fontemb,
    k_fontfile,
    k_fonttbl,
    k_footer,
    k_footerf,
    k_footerl,
    k_footerr,
    k_footnote,
    k_fprq,
    k_froman,
    k_fs,
    k_fscript,
    k_fswiss,
    k_ftncn,
    k_ftnsep,
    k_ftnsepc,
    k_generator,
    k_green,
    k_header,
    k_headerf,
    k_headerl,
    k_headerr,
    k_hlinkbase,
    k_i,
    k_info,
    k_jpegblip,
    k_keywords,
    k_latentstyles,
    k_lchars,
    k_ldblquote,
    k_line,
    k_listoverridetable,
    k_listpicture,
    k_listtable,
    k_lquote,
    k_ltrmark,
    k_mac,
    k_macpict,
    k_manager,
    k_mmathPr,
    k_nestcell,
    k_nestrow,
    k_nonshppict,
    k_nosupersub,
    k_objclass,
    k_objdata,
    k_object,
    k_objh,
    k_objname,
    k_objscalex,
    k_objscaley,
    k_objw,
    k_operator,
    k_page,
    k_panose,
    k_par,
    k_passwordhash,
    k_pc,
    k_pca,
    k_pgdsctbl,
    k_pgptbl,
    k_pich,
    k_pichgoal,
    k_picprop,
    k_picscalex,
    k_picscaley,
    k_pict,
    k_picw,
    k_picwgoal,
    k_plain,
    k_pmmetafile,
    k_pn,
    k_pngblip,
    k_pnseclvl,
    k_printim,
    k_private,
    k_protusertbl,
    k_qmspace,
    k_rdblquote,
    k_red,
    k_result,
    k_revtbl,
    k_revtim,
    k_row,
    k_rquote,
    k_rsidtbl,
    k_rtlmark,
    k_rxe,
    k_sect,
    k_shpinst,
    k_shppict,
    k_shprslt,
    k_strike,
    k_striked,
    k_stylesheet,
    k_sub,
    k_subject,
    k_super,
    k_tab,
    k_tc,
    k_template,
    k_themedata,
    k_title,
    k_txe,
    k_u,
    k_uc,
    k_ul,
    k_uld,
    k_uldash,
    k_uldashd,
    k_uldashdd,
    k_uldb,
    k_ulhwave,
    k_ulldash,
    k_ulnone,
    k_ulth,
    k_ulthd,
    k_ulthdash,
    k_ulw,
    k_ulwave,
    k_up,
    k_userprops,
    k_wbitmap,
    k_wbmbitspixel,
    k_wbmwidthbytes,
    k_wgrffmtfilter,
    k_wmetafile,
    k_xe,
    k_xform,
    k_xmlnstbl,
    k_zwj,
    k_zwnj,
};

struct KwInfo {
    Kw kw = Kw::unknown;
    char16_t named = 0; // the character a named-character word stands for
    bool skip = false;  // a destination whose content is not text
};

// Control words are looked up once each; comparing strings one by one is slow.
const KwInfo& Lookup(std::string_view word)
{
    static const std::unordered_map<std::string_view, KwInfo> table = {
        {"aftncn", {Kw::k_aftncn, 0, true}},
        {"aftnsep", {Kw::k_aftnsep, 0, true}},
        {"aftnsepc", {Kw::k_aftnsepc, 0, true}},
        {"annotation", {Kw::k_annotation, 0, true}},
        {"ansi", {Kw::k_ansi, 0, false}},
        {"ansicpg", {Kw::k_ansicpg, 0, false}},
        {"atnauthor", {Kw::k_atnauthor, 0, true}},
        {"atnid", {Kw::k_atnid, 0, true}},
        {"author", {Kw::k_author, 0, true}},
        {"b", {Kw::k_b, 0, false}},
        {"bin", {Kw::k_bin, 0, false}},
        {"bkmkend", {Kw::k_bkmkend, 0, true}},
        {"bkmkstart", {Kw::k_bkmkstart, 0, true}},
        {"blipuid", {Kw::k_blipuid, 0, true}},
        {"blue", {Kw::k_blue, 0, false}},
        {"bullet", {Kw::k_bullet, 0x2022, false}},
        {"buptim", {Kw::k_buptim, 0, true}},
        {"category", {Kw::k_category, 0, true}},
        {"cell", {Kw::k_cell, u'\t', false}},
        {"cf", {Kw::k_cf, 0, false}},
        {"colorschememapping", {Kw::k_colorschememapping, 0, true}},
        {"colortbl", {Kw::k_colortbl, 0, false}},
        {"comment", {Kw::k_comment, 0, true}},
        {"company", {Kw::k_company, 0, true}},
        {"cpg", {Kw::k_cpg, 0, false}},
        {"creatim", {Kw::k_creatim, 0, true}},
        {"datastore", {Kw::k_datastore, 0, true}},
        {"deff", {Kw::k_deff, 0, false}},
        {"dibitmap", {Kw::k_dibitmap, 0, false}},
        {"dn", {Kw::k_dn, 0, false}},
        {"doccomm", {Kw::k_doccomm, 0, true}},
        {"docvar", {Kw::k_docvar, 0, true}},
        {"emdash", {Kw::k_emdash, 0x2014, false}},
        {"emfblip", {Kw::k_emfblip, 0, false}},
        {"emspace", {Kw::k_emspace, 0x2003, false}},
        {"endash", {Kw::k_endash, 0x2013, false}},
        {"enspace", {Kw::k_enspace, 0x2002, false}},
        {"f", {Kw::k_f, 0, false}},
        {"falt", {Kw::k_falt, 0, true}},
        {"fchars", {Kw::k_fchars, 0, true}},
        {"fcharset", {Kw::k_fcharset, 0, false}},
        {"fdecor", {Kw::k_fdecor, 0, false}},
        {"filetbl", {Kw::k_filetbl, 0, true}},
        {"fldinst", {Kw::k_fldinst, 0, true}},
        {"fldrslt", {Kw::k_fldrslt, 0, false}},
        {"fmodern", {Kw::k_fmodern, 0, false}},
        {"fnil", {Kw::k_fnil, 0, false}},
        {"fontemb", {Kw::k_fontemb, 0, true}},
        {"fontfile", {Kw::k_fontfile, 0, true}},
        {"fonttbl", {Kw::k_fonttbl, 0, false}},
        {"footer", {Kw::k_footer, 0, true}},
        {"footerf", {Kw::k_footerf, 0, true}},
        {"footerl", {Kw::k_footerl, 0, true}},
        {"footerr", {Kw::k_footerr, 0, true}},
        {"footnote", {Kw::k_footnote, 0, true}},
        {"fprq", {Kw::k_fprq, 0, false}},
        {"froman", {Kw::k_froman, 0, false}},
        {"fs", {Kw::k_fs, 0, false}},
        {"fscript", {Kw::k_fscript, 0, false}},
        {"fswiss", {Kw::k_fswiss, 0, false}},
        {"ftncn", {Kw::k_ftncn, 0, true}},
        {"ftnsep", {Kw::k_ftnsep, 0, true}},
        {"ftnsepc", {Kw::k_ftnsepc, 0, true}},
        {"generator", {Kw::k_generator, 0, true}},
        {"green", {Kw::k_green, 0, false}},
        {"header", {Kw::k_header, 0, true}},
        {"headerf", {Kw::k_headerf, 0, true}},
        {"headerl", {Kw::k_headerl, 0, true}},
        {"headerr", {Kw::k_headerr, 0, true}},
        {"hlinkbase", {Kw::k_hlinkbase, 0, true}},
        {"i", {Kw::k_i, 0, false}},
        {"info", {Kw::k_info, 0, true}},
        {"jpegblip", {Kw::k_jpegblip, 0, false}},
        {"keywords", {Kw::k_keywords, 0, true}},
        {"latentstyles", {Kw::k_latentstyles, 0, true}},
        {"lchars", {Kw::k_lchars, 0, true}},
        {"ldblquote", {Kw::k_ldblquote, 0x201C, false}},
        {"line", {Kw::k_line, 0x2028, false}},
        {"listoverridetable", {Kw::k_listoverridetable, 0, true}},
        {"listpicture", {Kw::k_listpicture, 0, true}},
        {"listtable", {Kw::k_listtable, 0, true}},
        {"lquote", {Kw::k_lquote, 0x2018, false}},
        {"ltrmark", {Kw::k_ltrmark, 0x200E, false}},
        {"mac", {Kw::k_mac, 0, false}},
        {"macpict", {Kw::k_macpict, 0, false}},
        {"manager", {Kw::k_manager, 0, true}},
        {"mmathPr", {Kw::k_mmathPr, 0, true}},
        {"nestcell", {Kw::k_nestcell, u'\t', false}},
        {"nestrow", {Kw::k_nestrow, 0, false}},
        {"nonshppict", {Kw::k_nonshppict, 0, true}},
        {"nosupersub", {Kw::k_nosupersub, 0, false}},
        {"objclass", {Kw::k_objclass, 0, true}},
        {"objdata", {Kw::k_objdata, 0, true}},
        {"object", {Kw::k_object, 0, false}},
        {"objh", {Kw::k_objh, 0, false}},
        {"objname", {Kw::k_objname, 0, true}},
        {"objscalex", {Kw::k_objscalex, 0, false}},
        {"objscaley", {Kw::k_objscaley, 0, false}},
        {"objw", {Kw::k_objw, 0, false}},
        {"operator", {Kw::k_operator, 0, true}},
        {"page", {Kw::k_page, 0, false}},
        {"panose", {Kw::k_panose, 0, true}},
        {"par", {Kw::k_par, 0, false}},
        {"passwordhash", {Kw::k_passwordhash, 0, true}},
        {"pc", {Kw::k_pc, 0, false}},
        {"pca", {Kw::k_pca, 0, false}},
        {"pgdsctbl", {Kw::k_pgdsctbl, 0, true}},
        {"pgptbl", {Kw::k_pgptbl, 0, true}},
        {"pich", {Kw::k_pich, 0, false}},
        {"pichgoal", {Kw::k_pichgoal, 0, false}},
        {"picprop", {Kw::k_picprop, 0, true}},
        {"picscalex", {Kw::k_picscalex, 0, false}},
        {"picscaley", {Kw::k_picscaley, 0, false}},
        {"pict", {Kw::k_pict, 0, false}},
        {"picw", {Kw::k_picw, 0, false}},
        {"picwgoal", {Kw::k_picwgoal, 0, false}},
        {"plain", {Kw::k_plain, 0, false}},
        {"pmmetafile", {Kw::k_pmmetafile, 0, false}},
        {"pn", {Kw::k_pn, 0, true}},
        {"pngblip", {Kw::k_pngblip, 0, false}},
        {"pnseclvl", {Kw::k_pnseclvl, 0, true}},
        {"printim", {Kw::k_printim, 0, true}},
        {"private", {Kw::k_private, 0, true}},
        {"protusertbl", {Kw::k_protusertbl, 0, true}},
        {"qmspace", {Kw::k_qmspace, 0x2005, false}},
        {"rdblquote", {Kw::k_rdblquote, 0x201D, false}},
        {"red", {Kw::k_red, 0, false}},
        {"result", {Kw::k_result, 0, false}},
        {"revtbl", {Kw::k_revtbl, 0, true}},
        {"revtim", {Kw::k_revtim, 0, true}},
        {"row", {Kw::k_row, 0, false}},
        {"rquote", {Kw::k_rquote, 0x2019, false}},
        {"rsidtbl", {Kw::k_rsidtbl, 0, true}},
        {"rtlmark", {Kw::k_rtlmark, 0x200F, false}},
        {"rxe", {Kw::k_rxe, 0, true}},
        {"sect", {Kw::k_sect, 0, false}},
        {"shpinst", {Kw::k_shpinst, 0, true}},
        {"shppict", {Kw::k_shppict, 0, false}},
        {"shprslt", {Kw::k_shprslt, 0, false}},
        {"strike", {Kw::k_strike, 0, false}},
        {"striked", {Kw::k_striked, 0, false}},
        {"stylesheet", {Kw::k_stylesheet, 0, true}},
        {"sub", {Kw::k_sub, 0, false}},
        {"subject", {Kw::k_subject, 0, true}},
        {"super", {Kw::k_super, 0, false}},
        {"tab", {Kw::k_tab, u'\t', false}},
        {"tc", {Kw::k_tc, 0, true}},
        {"template", {Kw::k_template, 0, true}},
        {"themedata", {Kw::k_themedata, 0, true}},
        {"title", {Kw::k_title, 0, true}},
        {"txe", {Kw::k_txe, 0, true}},
        {"u", {Kw::k_u, 0, false}},
        {"uc", {Kw::k_uc, 0, false}},
        {"ul", {Kw::k_ul, 0, false}},
        {"uld", {Kw::k_uld, 0, false}},
        {"uldash", {Kw::k_uldash, 0, false}},
        {"uldashd", {Kw::k_uldashd, 0, false}},
        {"uldashdd", {Kw::k_uldashdd, 0, false}},
        {"uldb", {Kw::k_uldb, 0, false}},
        {"ulhwave", {Kw::k_ulhwave, 0, false}},
        {"ulldash", {Kw::k_ulldash, 0, false}},
        {"ulnone", {Kw::k_ulnone, 0, false}},
        {"ulth", {Kw::k_ulth, 0, false}},
        {"ulthd", {Kw::k_ulthd, 0, false}},
        {"ulthdash", {Kw::k_ulthdash, 0, false}},
        {"ulw", {Kw::k_ulw, 0, false}},
        {"ulwave", {Kw::k_ulwave, 0, false}},
        {"up", {Kw::k_up, 0, false}},
        {"userprops", {Kw::k_userprops, 0, true}},
        {"wbitmap", {Kw::k_wbitmap, 0, false}},
        {"wbmbitspixel", {Kw::k_wbmbitspixel, 0, false}},
        {"wbmwidthbytes", {Kw::k_wbmwidthbytes, 0, false}},
        {"wgrffmtfilter", {Kw::k_wgrffmtfilter, 0, true}},
        {"wmetafile", {Kw::k_wmetafile, 0, false}},
        {"xe", {Kw::k_xe, 0, true}},
        {"xform", {Kw::k_xform, 0, true}},
        {"xmlnstbl", {Kw::k_xmlnstbl, 0, true}},
        {"zwj", {Kw::k_zwj, 0x200D, false}},
        {"zwnj", {Kw::k_zwnj, 0x200C, false}},
    };
    static const KwInfo none;
    const auto it = table.find(word);
    return it == table.end() ? none : it->second;
}

enum class Dest { Text, Skip, FontTable, ColorTable, Pict, Object, ObjResult };

struct CharProps {
    int font = -1;
    int fs = 24; // half-points
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;
    int offset = 0; // half-points, from \up / \dn
    int script = 0; // 1 super, -1 sub (from \super / \sub)

    friend bool operator==(const CharProps&, const CharProps&) = default;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharProps props;
    int uc = 1;
    qsizetype start = 0; // offset of the group's '{'
    bool hadText = false; // text or a group came in this group itself
};

struct FontEntry {
    QString name;
    int charset = 0;
    int codepage = 0; // 0: from the charset
    int pitchFamily = 0;
};

struct ObjectState {
    bool active = false;
    qsizetype start = 0;
    int depth = 0;
    int objw = 0, objh = 0, scalex = 100, scaley = 100;
    QImage result;
    double resultW = 0, resultH = 0;
};

class Reader {
public:
    Reader(const QByteArray& rtf, QTextCursor& cursor, bool wholeDocument)
        : m_in(rtf), m_cursor(cursor), m_whole(wholeDocument)
    {
    }

    void Run();

private:
    // input
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void TextByte(char c);
    void OpenGroup();
    void CloseGroup();
    void Binary(int n);

    // output
    int CodePageOf(const CharProps& p) const;
    QTextCharFormat FormatOf(const CharProps& p) const;
    void AddByte(char c);
    void AddChars(const QString& s);
    void FlushBytes();
    void FlushRun();
    void Paragraph();
    void EmitPending();
    void EmitImage(const QImage& image, double w, double h, const QByteArray& raw, const QByteArray& png);
    void FinishPicture(int missingBraces = 0);
    void FinishObject(qsizetype end, int missingBraces);
    void FontNameBytes();
    void FinishFontEntry();
    bool TakesFallback() const { return m_stack.back().dest == Dest::Text || m_stack.back().dest == Dest::FontTable; }
    bool SkippingFallback();

    GroupState& St() { return m_stack.back(); }
    // A group inside the document's group that holds no text and no group so far.
    bool KeepableGroup() const { return m_stack.size() >= 3 && !m_stack.back().hadText; }

    const QByteArray& m_in;
    qsizetype m_pos = 0;
    QTextCursor& m_cursor;
    bool m_whole;

    std::vector<GroupState> m_stack;
    int m_overflow = 0; // groups opened beyond kMaxDepth, skipped
    int m_skipFallback = 0;
    bool m_ignorableNext = false; // a "\*" was just seen

    int m_ansiCp = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    int m_fontEntry = -1;
    QByteArray m_fontName; // bytes not yet decoded
    QString m_fontNameText;
    std::vector<std::optional<QColor>> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    std::optional<Picture> m_pict;
    ObjectState m_object;

    // Making a decoder is costly; one set serves every read of this thread.
    static thread_local Decoders m_decoders;
    QByteArray m_bytes;
    int m_bytesCp = 0;
    QString m_run;
    CharProps m_runProps;
    bool m_haveRun = false;
    bool m_pendingPar = false;
    CharProps m_pendingParProps;
    bool m_emittedAnything = false;
};

thread_local Decoders Reader::m_decoders;

int Reader::CodePageOf(const CharProps& p) const
{
    auto it = m_fonts.find(p.font >= 0 ? p.font : m_defaultFont);
    if (it != m_fonts.end()) {
        if (it->second.codepage)
            return it->second.codepage;
        if (int cp = CodePageForCharset(it->second.charset))
            return cp;
    }
    return m_ansiCp;
}

QTextCharFormat Reader::FormatOf(const CharProps& p) const
{
    QTextCharFormat f;
    auto it = m_fonts.find(p.font >= 0 ? p.font : m_defaultFont);
    if (it != m_fonts.end()) {
        if (!it->second.name.isEmpty())
            f.setFontFamilies(QStringList{it->second.name});
        f.setProperty(kCharSetProperty, it->second.charset);
        if (it->second.pitchFamily)
            f.setProperty(kPitchFamilyProperty, it->second.pitchFamily);
    }
    f.setFontPointSize(p.fs / 2.0);
    if (p.bold)
        f.setFontWeight(QFont::Bold);
    if (p.italic)
        f.setFontItalic(true);
    if (p.underline) {
        f.setFontUnderline(true);
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    }
    if (p.strike)
        f.setFontStrikeOut(true);
    if (p.color > 0 && p.color < int(m_colors.size()) && m_colors[size_t(p.color)])
        f.setForeground(*m_colors[size_t(p.color)]);
    if (p.offset != 0) {
        f.setProperty(kOffsetProperty, p.offset * 10);
        f.setVerticalAlignment(p.offset > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    } else if (p.script) {
        f.setVerticalAlignment(p.script > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    }
    return f;
}

void Reader::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    m_run += m_decoders.Decode(m_bytesCp, m_bytes);
    m_bytes.clear();
}

void Reader::FlushRun()
{
    FlushBytes();
    if (!m_haveRun)
        return;
    if (!m_run.isEmpty()) {
        EmitPending();
        m_cursor.insertText(m_run, FormatOf(m_runProps));
        m_emittedAnything = true;
    }
    m_run.clear();
    m_haveRun = false;
}

// Starts or continues the text run for the current character properties.
static inline bool SameRun(bool have, const CharProps& a, const CharProps& b) { return have && a == b; }

void Reader::AddByte(char c)
{
    St().hadText = true;
    const CharProps& p = St().props;
    if (!SameRun(m_haveRun, m_runProps, p)) {
        FlushRun();
        m_runProps = p;
        m_haveRun = true;
    }
    const int cp = CodePageOf(p);
    if (cp != m_bytesCp)
        FlushBytes();
    m_bytesCp = cp;
    m_bytes += c;
}

void Reader::AddChars(const QString& s)
{
    St().hadText = true;
    const CharProps& p = St().props;
    if (!SameRun(m_haveRun, m_runProps, p)) {
        FlushRun();
        m_runProps = p;
        m_haveRun = true;
    }
    FlushBytes();
    m_run += s;
}

void Reader::EmitPending()
{
    if (!m_pendingPar)
        return;
    m_pendingPar = false;
    const QTextCharFormat f = FormatOf(m_pendingParProps);
    if (!m_emittedAnything && m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(f);
    m_cursor.insertBlock(m_cursor.blockFormat(), f);
    m_emittedAnything = true;
}

void Reader::Paragraph()
{
    St().hadText = true;
    FlushRun();
    EmitPending();
    m_pendingPar = true;
    m_pendingParProps = St().props;
}

void Reader::EmitImage(const QImage& image, double w, double h, const QByteArray& raw, const QByteArray& png)
{
    FlushRun();
    EmitPending();
    QTextImageFormat f = MakeImageFormat(*m_cursor.document(), image, w, h);
    if (!raw.isEmpty()) {
        f.setProperty(kRtfRawGroupProperty, raw);
        f.setProperty(kRtfRawShownSizeProperty, QSizeF(f.width(), f.height()));
    }
    if (!png.isEmpty())
        f.setProperty(kRtfPngDataProperty, png);
    m_cursor.insertImage(f);
    m_emittedAnything = true;
}

bool Reader::SkippingFallback()
{
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return true;
    }
    return false;
}

void Reader::FontNameBytes()
{
    if (m_fontEntry >= 0 && !m_fontName.isEmpty()) {
        const FontEntry& e = m_fonts[m_fontEntry];
        int cp = e.codepage ? e.codepage : CodePageForCharset(e.charset);
        if (!cp)
            cp = m_ansiCp;
        m_fontNameText += m_decoders.Decode(cp, m_fontName);
    }
    m_fontName.clear();
}

void Reader::FinishFontEntry()
{
    FontNameBytes();
    if (m_fontEntry >= 0 && !m_fontNameText.isEmpty())
        m_fonts[m_fontEntry].name = m_fontNameText.trimmed();
    m_fontNameText.clear();
}

void Reader::FinishPicture(int missingBraces)
{
    Picture pic = std::move(*m_pict);
    m_pict.reset();
    QImage image;
    QByteArray png;
    switch (pic.kind) {
    case PictKind::Png:
        image = DecodeWithLimit(pic.data, "PNG");
        if (!image.isNull())
            png = pic.data;
        break;
    case PictKind::Jpeg: image = DecodeWithLimit(pic.data, "JPEG"); break;
    case PictKind::Dib: image = DecodeDib(pic.data); break;
    case PictKind::Ddb: image = DecodeDdb(pic); break;
    default: break;
    }
    // Shown size: the goal size (twips) scaled, else the picture's own size.
    auto shown = [](int goal, int scale, int own) -> double {
        double px = goal > 0 ? goal / 15.0 : own;
        px = px * (scale > 0 ? scale : 100) / 100.0;
        return std::clamp(px, 0.0, double(kMaxPictureSide));
    };
    const int ownW = !image.isNull() ? image.width() : (pic.kind == PictKind::Other ? 0 : pic.picw);
    const int ownH = !image.isNull() ? image.height() : (pic.kind == PictKind::Other ? 0 : pic.pich);
    double w = shown(pic.goalw, pic.scalex, ownW);
    double h = shown(pic.goalh, pic.scaley, ownH);
    if (m_object.active) {
        if (m_object.result.isNull() && !image.isNull()) {
            m_object.result = image;
            m_object.resultW = w;
            m_object.resultH = h;
        } else if (m_object.result.isNull()) {
            m_object.resultW = w;
            m_object.resultH = h;
        }
        return;
    }
    if (image.isNull() && pic.groupStart < 0)
        return;
    if (image.isNull()) {
        // A picture we cannot show (a metafile, say): a placeholder stands in and
        // the group is kept to be written back as it was.
        const qsizetype end = std::min(m_pos + 1, m_in.size());
        QByteArray raw = m_in.mid(pic.groupStart, end - pic.groupStart);
        raw.append(missingBraces, '}');
        if (w <= 0)
            w = 32;
        if (h <= 0)
            h = 32;
        EmitImage(PlaceholderImage(int(w), int(h)), w, h, raw, QByteArray());
        return;
    }
    EmitImage(image, w, h, QByteArray(), png);
}

void Reader::FinishObject(qsizetype end, int missingBraces)
{
    ObjectState obj = std::move(m_object);
    m_object = ObjectState();
    QByteArray raw = m_in.mid(obj.start, end - obj.start);
    raw.append(missingBraces, '}');
    double w = obj.objw > 0 ? obj.objw / 15.0 * obj.scalex / 100.0 : obj.resultW;
    double h = obj.objh > 0 ? obj.objh / 15.0 * obj.scaley / 100.0 : obj.resultH;
    w = std::clamp(w, 0.0, double(kMaxPictureSide));
    h = std::clamp(h, 0.0, double(kMaxPictureSide));
    QImage image = obj.result;
    if (image.isNull()) {
        if (w < 1)
            w = 32;
        if (h < 1)
            h = 32;
        image = PlaceholderImage(int(w), int(h));
    }
    EmitImage(image, w, h, raw, QByteArray());
}

void Reader::OpenGroup()
{
    if (m_overflow > 0 || int(m_stack.size()) >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    FlushBytes();
    m_skipFallback = 0;
    GroupState s = St();
    s.start = m_pos;
    s.hadText = false;
    m_stack.push_back(s);
}

void Reader::CloseGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    m_skipFallback = 0;
    if (m_stack.size() <= 1) {
        m_stack.resize(1); // the outer group is closed: what follows is ignored
        return;
    }
    FlushBytes();
    const GroupState closing = St();
    const int depth = int(m_stack.size());
    if (closing.dest == Dest::FontTable)
        FinishFontEntry();
    m_stack.pop_back();
    St().hadText = true; // a group inside counts as content of its own
    if (m_pict && depth == m_pict->depth)
        FinishPicture();
    if (m_object.active && depth == m_object.depth)
        FinishObject(m_pos + 1, 0);
}

void Reader::Binary(int n)
{
    const qsizetype avail = m_in.size() - m_pos;
    const qsizetype len = std::clamp<qsizetype>(n, 0, avail);
    if (m_pict && St().dest == Dest::Pict)
        m_pict->data.append(m_in.constData() + m_pos, len);
    m_pos += len;
}

void Reader::TextByte(char c)
{
    switch (St().dest) {
    case Dest::Text:
        if (SkippingFallback())
            return;
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return; // control bytes are no text
        AddByte(c);
        return;
    case Dest::FontTable:
        if (SkippingFallback())
            return;
        if (c == ';') {
            FinishFontEntry();
            m_fontEntry = -1;
        } else {
            m_fontName += c;
        }
        return;
    case Dest::ColorTable:
        if (c == ';') {
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.push_back(std::nullopt);
            else
                m_colors.push_back(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                          std::clamp(m_blue, 0, 255)));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Dest::Pict: {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return;
        if (m_pict->nibble < 0) {
            m_pict->nibble = v;
        } else {
            m_pict->data += char((m_pict->nibble << 4) | v);
            m_pict->nibble = -1;
        }
        return;
    }
    default: return;
    }
}

void Reader::ControlSymbol(char c)
{
    if (c == '*') {
        m_ignorableNext = true;
        return;
    }
    if (TakesFallback() && SkippingFallback())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}': TextByte(c); return;
    case '~': if (St().dest == Dest::Text) AddChars(QString(QChar(0x00A0))); return;
    case '-': if (St().dest == Dest::Text) AddChars(QString(QChar(0x00AD))); return;
    case '_': if (St().dest == Dest::Text) AddChars(QString(QChar(0x2011))); return;
    case '\r':
    case '\n': if (St().dest == Dest::Text) Paragraph(); return;
    case '\t': if (St().dest == Dest::Text) AddChars(QStringLiteral("\t")); return;
    default: return; // \| \: and others carry nothing we show
    }
}

void Reader::ControlWord(std::string_view w, bool hasParam, int param)
{
    const KwInfo& info = Lookup(w);
    const Kw k = info.kw;
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    GroupState& s = St();

    if (k == Kw::k_bin) {
        // The data belongs to this word even when it is a skipped fallback.
        if (m_skipFallback > 0)
            --m_skipFallback;
        Binary(hasParam ? param : 0);
        return;
    }
    if (TakesFallback() && SkippingFallback())
        return;

    // Destinations.
    if (k == Kw::k_fonttbl) {
        s.dest = Dest::FontTable;
        return;
    }
    if (k == Kw::k_colortbl) {
        s.dest = Dest::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    }
    if (k == Kw::k_pict) {
        if ((s.dest != Dest::Text && s.dest != Dest::ObjResult) || m_pict)
            return;
        FlushRun();
        Picture pic;
        // Only a group of its own can be kept and written back whole.
        pic.groupStart = KeepableGroup() ? s.start : -1;
        pic.depth = int(m_stack.size());
        m_pict = pic;
        s.dest = Dest::Pict;
        return;
    }
    if (k == Kw::k_object) {
        if (s.dest != Dest::Text || m_object.active || m_pict || !KeepableGroup())
            return;
        FlushRun();
        m_object = ObjectState();
        m_object.active = true;
        m_object.start = s.start;
        m_object.depth = int(m_stack.size());
        s.dest = Dest::Object;
        return;
    }
    if (k == Kw::k_result) {
        if (s.dest != Dest::Skip && m_object.active)
            s.dest = Dest::ObjResult;
        return;
    }
    if (k == Kw::k_shppict || k == Kw::k_shprslt || k == Kw::k_fldrslt)
        return; // their content is what we show
    if (ignorable) {
        s.dest = Dest::Skip;
        return;
    }
    if (info.skip) {
        s.dest = Dest::Skip;
        return;
    }

    switch (s.dest) {
    case Dest::FontTable:
        if (k == Kw::k_f) {
            FinishFontEntry();
            m_fontEntry = param;
            m_fonts[param];
        } else if (m_fontEntry >= 0) {
            FontEntry& e = m_fonts[m_fontEntry];
            if (k == Kw::k_fcharset)
                e.charset = (param >= 0 && param <= 255) ? param : 0;
            else if (k == Kw::k_cpg)
                e.codepage = param;
            else if (k == Kw::k_fnil)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x00;
            else if (k == Kw::k_froman)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x10;
            else if (k == Kw::k_fswiss)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x20;
            else if (k == Kw::k_fmodern)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x30;
            else if (k == Kw::k_fscript)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x40;
            else if (k == Kw::k_fdecor)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x50;
            else if (k == Kw::k_fprq)
                e.pitchFamily = (e.pitchFamily & 0xF0) | (param & 0x03);
            else if (k == Kw::k_u) {
                FontNameBytes();
                m_fontNameText += QChar(char16_t(param < 0 ? param + 65536 : param));
                m_skipFallback = s.uc;
            }
        }
        return;
    case Dest::ColorTable:
        if (k == Kw::k_red)
            m_red = param;
        else if (k == Kw::k_green)
            m_green = param;
        else if (k == Kw::k_blue)
            m_blue = param;
        return;
    case Dest::Pict: {
        Picture& p = *m_pict;
        if (k == Kw::k_pngblip)
            p.kind = PictKind::Png;
        else if (k == Kw::k_jpegblip)
            p.kind = PictKind::Jpeg;
        else if (k == Kw::k_dibitmap)
            p.kind = PictKind::Dib;
        else if (k == Kw::k_wbitmap)
            p.kind = PictKind::Ddb;
        else if (k == Kw::k_wmetafile || k == Kw::k_emfblip || k == Kw::k_macpict || k == Kw::k_pmmetafile)
            p.kind = PictKind::Other;
        else if (k == Kw::k_picw)
            p.picw = param;
        else if (k == Kw::k_pich)
            p.pich = param;
        else if (k == Kw::k_picwgoal)
            p.goalw = param;
        else if (k == Kw::k_pichgoal)
            p.goalh = param;
        else if (k == Kw::k_picscalex)
            p.scalex = param;
        else if (k == Kw::k_picscaley)
            p.scaley = param;
        else if (k == Kw::k_wbmbitspixel)
            p.bitsPixel = param;
        else if (k == Kw::k_wbmwidthbytes)
            p.widthBytes = param;
        return;
    }
    case Dest::Object:
        if (k == Kw::k_objw)
            m_object.objw = param;
        else if (k == Kw::k_objh)
            m_object.objh = param;
        else if (k == Kw::k_objscalex)
            m_object.scalex = param;
        else if (k == Kw::k_objscaley)
            m_object.scaley = param;
        return;
    case Dest::Skip:
    case Dest::ObjResult: return;
    case Dest::Text: break;
    }

    // Document settings.
    if (k == Kw::k_ansicpg) {
        if (param > 0)
            m_ansiCp = param;
        return;
    }
    if (k == Kw::k_ansi) {
        m_ansiCp = 1252;
        return;
    }
    if (k == Kw::k_mac) {
        m_ansiCp = 10000;
        return;
    }
    if (k == Kw::k_pc) {
        m_ansiCp = 437;
        return;
    }
    if (k == Kw::k_pca) {
        m_ansiCp = 850;
        return;
    }
    if (k == Kw::k_deff) {
        m_defaultFont = param;
        return;
    }

    CharProps& p = s.props;
    const bool on = !hasParam || param != 0;
    if (k == Kw::k_plain) {
        p = CharProps();
    } else if (k == Kw::k_b) {
        p.bold = on;
    } else if (k == Kw::k_i) {
        p.italic = on;
    } else if (k == Kw::k_ul || k == Kw::k_uld || k == Kw::k_uldb || k == Kw::k_ulw || k == Kw::k_uldash || k == Kw::k_uldashd ||
               k == Kw::k_uldashdd || k == Kw::k_ulth || k == Kw::k_ulwave || k == Kw::k_ulhwave || k == Kw::k_ulldash ||
               k == Kw::k_ulthd || k == Kw::k_ulthdash) {
        p.underline = on;
    } else if (k == Kw::k_ulnone) {
        p.underline = false;
    } else if (k == Kw::k_strike || k == Kw::k_striked) {
        p.strike = on;
    } else if (k == Kw::k_f) {
        p.font = param;
    } else if (k == Kw::k_fs) {
        if (hasParam && param > 0 && param <= 3276)
            p.fs = param;
    } else if (k == Kw::k_cf) {
        p.color = std::max(0, param);
    } else if (k == Kw::k_up) {
        p.offset = hasParam ? std::clamp(param, -3276, 3276) : 6;
    } else if (k == Kw::k_dn) {
        p.offset = -(hasParam ? std::clamp(param, -3276, 3276) : 6);
    } else if (k == Kw::k_super) {
        p.script = 1;
        p.offset = 0;
    } else if (k == Kw::k_sub) {
        p.script = -1;
        p.offset = 0;
    } else if (k == Kw::k_nosupersub) {
        p.script = 0;
        p.offset = 0;
    } else if (k == Kw::k_uc) {
        s.uc = std::clamp(hasParam ? param : 1, 0, kMaxUnicodeSkip);
    } else if (k == Kw::k_u) {
        const char16_t v = char16_t(param & 0xFFFF); // negative values count from 65536
        if (v == 0x2029)
            Paragraph();
        else if ((v >= 0x20 || v == u'\t') && v != 0xFFFC) // no control characters, no object marks
            AddChars(QString(QChar(v)));
        m_skipFallback = s.uc;
    } else if (k == Kw::k_par || k == Kw::k_page || k == Kw::k_sect || k == Kw::k_row || k == Kw::k_nestrow) {
        Paragraph();
    } else {
        if (info.named)
            AddChars(QString(QChar(info.named)));
    }
}

void Reader::Run()
{
    m_stack.push_back(GroupState());
    const qsizetype n = m_in.size();
    const char* d = m_in.constData();
    int depthAtStart = -1;
    while (m_pos < n) {
        const char c = d[m_pos];
        if (c == '{') {
            OpenGroup();
            ++m_pos;
            if (depthAtStart < 0)
                depthAtStart = int(m_stack.size());
            continue;
        }
        if (c == '}') {
            CloseGroup();
            ++m_pos;
            if (m_stack.size() <= 1 && m_overflow == 0 && depthAtStart > 0)
                break; // the document's group is closed
            continue;
        }
        if (m_overflow > 0) {
            if (c == '\\' && m_pos + 1 < n)
                m_pos += 2; // an escaped brace does not count
            else
                ++m_pos;
            continue;
        }
        if (c == '\\') {
            ++m_pos;
            if (m_pos >= n)
                break;
            const char c1 = d[m_pos];
            if ((c1 >= 'a' && c1 <= 'z') || (c1 >= 'A' && c1 <= 'Z')) {
                const qsizetype ws = m_pos;
                while (m_pos < n && m_pos - ws < 32 &&
                       ((d[m_pos] >= 'a' && d[m_pos] <= 'z') || (d[m_pos] >= 'A' && d[m_pos] <= 'Z')))
                    ++m_pos;
                const std::string_view word(d + ws, size_t(m_pos - ws));
                bool hasParam = false;
                bool neg = false;
                qint64 value = 0;
                if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' && d[m_pos + 1] <= '9') {
                    neg = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
                    if (digits < 12)
                        value = value * 10 + (d[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                if (m_pos < n && d[m_pos] == ' ')
                    ++m_pos;
                value = std::clamp<qint64>(neg ? -value : value, INT32_MIN, INT32_MAX);
                ControlWord(word, hasParam, int(value));
            } else if (c1 == '\'') {
                ++m_pos;
                int v = 0, got = 0;
                while (got < 2 && m_pos < n) {
                    const char h = d[m_pos];
                    int x;
                    if (h >= '0' && h <= '9')
                        x = h - '0';
                    else if (h >= 'a' && h <= 'f')
                        x = h - 'a' + 10;
                    else if (h >= 'A' && h <= 'F')
                        x = h - 'A' + 10;
                    else
                        break;
                    v = v * 16 + x;
                    ++got;
                    ++m_pos;
                }
                m_ignorableNext = false;
                if (got == 2) {
                    if (TakesFallback() && SkippingFallback())
                        continue;
                    TextByte(char(v));
                }
            } else {
                ++m_pos;
                if (c1 != '*')
                    m_ignorableNext = false;
                ControlSymbol(c1);
            }
            continue;
        }
        ++m_pos;
        if (c == '\r' || c == '\n')
            continue;
        m_ignorableNext = false;
        TextByte(c);
    }
    // Damaged input may end inside groups: close what is open.
    if (m_object.active) {
        const int missing = int(m_stack.size()) - m_object.depth + 1 + m_overflow;
        m_pict.reset();
        FinishObject(n, missing);
    }
    if (m_pict) {
        const int missing = int(m_stack.size()) - m_pict->depth + 1 + m_overflow;
        m_pos = n;
        FinishPicture(missing);
    }
    FlushRun();
    if (m_pendingPar) {
        if (!m_whole) {
            EmitPending();
        } else if (!m_emittedAnything || m_cursor.block().length() == 1) {
            // The final paragraph mark is the document's own last paragraph; an
            // empty one takes the mark's format for new text.
            const QTextCharFormat f = FormatOf(m_pendingParProps);
            m_cursor.setBlockCharFormat(f);
            m_cursor.setCharFormat(f);
        }
    }
}

bool HasUtf8Bom(const QByteArray& b) { return b.startsWith("\xEF\xBB\xBF"); }

QString DecodePlain(const QByteArray& text)
{
    if (HasUtf8Bom(text))
        return QString::fromUtf8(text.constData() + 3, text.size() - 3);
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        QStringDecoder d(text.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return d.decode(text.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString s = utf8.decode(text);
    if (!utf8.hasError())
        return s;
    return DecodeCp1252(text);
}

} // namespace

bool LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

bool ReadRtf(const QByteArray& rtf, QTextCursor& at)
{
    if (!LooksLikeRtf(rtf)) {
        ReadPlainText(rtf, at);
        return false;
    }
    at.beginEditBlock();
    at.removeSelectedText();
    Reader r(rtf, at, false);
    r.Run();
    at.endEditBlock();
    return true;
}

bool ReadRtf(const QByteArray& rtf, QTextDocument& doc)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor c(&doc);
    bool ok = true;
    if (!LooksLikeRtf(rtf)) {
        ReadPlainText(rtf, c);
        ok = false;
    } else {
        Reader r(rtf, c, true);
        r.Run();
    }
    doc.setUndoRedoEnabled(undo);
    return ok;
}

void ReadPlainText(const QByteArray& text, QTextCursor& at)
{
    QString s = DecodePlain(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    at.beginEditBlock();
    at.insertText(s);
    at.endEditBlock();
}

void ReadPlainText(const QByteArray& text, QTextDocument& doc)
{
    // Plain text takes the format in force at the start of the document.
    const QTextCharFormat format = QTextCursor(&doc).charFormat();
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor c(&doc);
    c.setBlockCharFormat(format);
    c.setCharFormat(format);
    ReadPlainText(text, c);
    doc.setUndoRedoEnabled(undo);
}
