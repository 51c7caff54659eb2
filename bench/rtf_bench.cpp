// Reads a batch of typical card sides (rich-edit RTF of a few hundred bytes)
// into documents and writes them back, and prints the time taken.
//   cmake --build build --target rtf_bench && ./build/rtf_bench [sides]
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

QByteArray Side(int i)
{
    static const char* const words[] = {"Haus", "der Baum", "M\\'e4dchen", "gro\\'df", "\\u1078?\\u1080?\\u1079?\\u1085?\\u1100?",
                                        "la maison", "r\\'eaver", "the tree", "schnell", "\\u1095?\\u1080?\\u1090?\\u1072?\\u1090?\\u1100?"};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                     "{\\f1\\froman\\fprq2\\fcharset204 Times New Roman;}}\r\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs24 ";
    rtf += words[i % 10];
    rtf += " \\b ";
    rtf += words[(i / 10) % 10];
    rtf += "\\b0 , \\cf1 ";
    rtf += words[(i / 100) % 10];
    rtf += "\\cf0\\par\r\n\\i\\fs20 (";
    rtf += QByteArray::number(i);
    rtf += ") \\i0\\f1 ";
    rtf += words[(i / 7) % 10];
    rtf += " \\ul Beispiel\\ulnone  \\cf2 ";
    rtf += words[(i / 3) % 10];
    rtf += "\\cf0\\f0\\fs24\\par\r\n}\r\n";
    return rtf;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 32000;

    std::vector<QByteArray> sides;
    sides.reserve(size_t(count));
    qint64 inBytes = 0;
    for (int i = 0; i < count; ++i) {
        sides.push_back(Side(i));
        inBytes += sides.back().size();
    }

    QElapsedTimer total;
    total.start();
    qint64 readNs = 0, writeNs = 0, outBytes = 0;
    QElapsedTimer t;
    for (const QByteArray& rtf : sides) {
        QTextDocument doc;
        t.start();
        ReadRtf(rtf, doc);
        readNs += t.nsecsElapsed();
        t.start();
        const QByteArray out = WriteRtf(doc);
        writeNs += t.nsecsElapsed();
        outBytes += out.size();
    }
    const double ms = total.nsecsElapsed() / 1e6;
    std::printf("%d sides, %.0f bytes each on average\n", count, double(inBytes) / count);
    std::printf("read  %8.1f ms  (%.1f us per side)\n", readNs / 1e6, readNs / 1e3 / count);
    std::printf("write %8.1f ms  (%.1f us per side, %.0f bytes each)\n", writeNs / 1e6, writeNs / 1e3 / count,
                double(outBytes) / count);
    std::printf("total %8.1f ms including making the documents\n", ms);
    return 0;
}
