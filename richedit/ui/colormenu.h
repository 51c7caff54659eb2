#pragma once
// The popup of 17 colours (commands 31200 to 31216) used by the format bar's
// colour button and the answer-check options. Choosing an entry sends its
// command; GetColor turns the command back into the colour.
#include "platform/charformat.h"

#include <QMenu>

class CColorMenu : public QMenu {
    Q_OBJECT
public:
    explicit CColorMenu(QWidget* parent = nullptr);

    static constexpr int kCount = 17;
    // The colour of a colour command; "Automatic" (31216) and unknown ids give
    // the current window-text colour.
    static COLORREF GetColor(unsigned id);
};
