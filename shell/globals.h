#pragma once
// Process-wide helpers every subsystem uses: paths and file tests (paths.h),
// modifier keys and the pending key, character-format conversions, length units,
// quick-help notes, magenta bitmaps and the load-error messages.
#include "platform/charformat.h"
#include "shell/paths.h"

#include <QImage>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <span>

// --- Keys -----------------------------------------------------------------

// The current state of the modifier keys (false without a GUI application).
bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

// A key whose following character message a pane must swallow; 0 = none.
void SetPendingKey(int code);
int GetPendingKey();

// --- Fonts and units --------------------------------------------------------

// Pixels per logical inch of the display: the primary screen's logical DPI when
// there is one, else 96.
int DisplayLogPixelsY();

// The logical font for a character format (heights at the display's resolution).
LOGFONT CharFormatToLogFont(const CHARFORMAT& cf);
LOGFONT CharFormatToLogFont(const CHARFORMAT& cf, int logPixelsY);
// The character format for a logical font.
CHARFORMAT LogFontToCharFormat(const LOGFONT& lf);
CHARFORMAT LogFontToCharFormat(const LOGFONT& lf, int logPixelsY);

enum LengthUnit : int {
    kUnitCm = 0,
    kUnitInch = 1,
    kUnitTwips = 2, // 1440 to the inch
};

// The value converted between two units; 0 for an unknown unit.
double ConvertLength(double value, int from, int to);
// "cm" or "inch" (the two units shown to the user); "" for any other.
QString GetUnitName(int unit);

// "Arial; 12; Bold; Underline": face, size in points (or "Var. size"), effects.
QString DescribeCharFormat(const CHARFORMAT& cf);

// --- Quick-help notes ---------------------------------------------------------

enum : unsigned {
    kFirstClueCard = 35490,
    kLastClueCard = 35501,
};
constexpr int kClueCardFlagCount = 14;

// The settings record registers its "ClueCards" array here (14 flags, non-zero
// once the note with id 35490 + index was shown). An empty span: no array.
void SetClueCardFlags(std::span<qint32> flags);
std::span<qint32> GetClueCardFlags();

// Opens the main frame's quick-help window with the text. Returns false, opening
// nothing, when that window is already on screen.
using ClueCardWindow = std::function<bool(const QString& text)>;
// The main frame installs its window here; an empty hook removes it.
void SetClueCardWindow(ClueCardWindow window);

// Shows the note once over all runs: nothing happens without a flag array or a
// window, when the note was shown before, when another note is on screen, or for
// an id that is not a note.
void ShowClueCard(unsigned id);

// --- Bitmaps ------------------------------------------------------------------

// Replaces every opaque pixel of red 255, green 0, blue 255 by the colour.
void ReplaceMagenta(QImage& image, COLORREF colour);
// The file of a bitmap resource: "bitmaps/<name>" in the program folder, as
// given or with ".png" or ".bmp" added. "" when there is none.
QString BitmapResourcePath(const QString& name);
// Loads a bitmap resource (by id: the file named after the number) with its
// magenta pixels replaced by the colour; a null image when it cannot be loaded.
QImage LoadTransparentBitmap(unsigned id, COLORREF colour);
QImage LoadTransparentBitmapByName(const QString& name, COLORREF colour);
// The images of 16 x 15 pixels laid side by side in a bitmap resource, magenta
// replaced by the colour. `initialCount` is the number of images expected.
QList<QImage> LoadTransparentImageList(unsigned id, int initialCount, COLORREF colour);

// --- Load errors ------------------------------------------------------------

// Shows the message for a failure while `path` was read and returns true; for a
// file that is missing or a bad path it shows nothing and returns false, leaving
// the case to the caller. Never throws.
bool ReportLoadException(const QString& path, const std::exception& e);
// The same for an exception of any kind (from catch (...)).
bool ReportLoadException(const QString& path, std::exception_ptr e);
