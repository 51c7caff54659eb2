#pragma once
// The project bar: the project's name and one picture button per box (the
// pool first), in a scrolling column. A button shows its card count and,
// while the review schedule is on, the due count with a dot for the due
// share. A click reviews the box (the pool's moves cards into box 1).
#include <QAbstractButton>
#include <QImage>
#include <QDockWidget>
#include <QList>
#include <QPointer>

class CBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class CBoxButton : public QAbstractButton {
    Q_OBJECT
public:
    CBoxButton(int boxIndex, QWidget* parent = nullptr);

    int BoxIndex() const { return m_nBoxIndex; }
    // Takes the counts to show; the faces change only when the count moves
    // between 0, 1, 2, 3 and 4 or more (the pool's on every call).
    void SetCounts(int count, int due, bool showDue);
    void SetPressedLook(bool on);
    bool PressedLook() const { return m_bPressedLook; }

    int Count() const { return m_nCount; }
    int Due() const { return m_nDue; }
    bool ShowsDue() const { return m_bShowDue; }
    unsigned DueDot() const;
    const QString& NormalFace() const { return m_faces.normal; }
    int FillState() const { return m_nFillState; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void setFillState(int count);

    int m_nBoxIndex;
    int m_nFillState = -1;
    int m_nCount = 0;
    int m_nDue = 0;
    bool m_bShowDue = false;
    bool m_bPressedLook = false;
    struct {
        QString normal;
        QString selected;
    } m_faces;
    QImage m_normal;
    QImage m_selected;
};

class CBoxBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CBoxBar(QWidget* parent = nullptr);

    // Fills the bar for the project (null: none) and sets the main window's title.
    void SetProject(CBox* project);
    CBoxButton* GetButton(int boxIndex) const;
    int ButtonCount() const { return int(m_buttons.size()); }
    // Brings the button's counts up to date, then repaints it.
    void InvalidateButton(int boxIndex);
    QString Title() const;
    QLabel* TitleLabel() const { return m_pTitle; }
    // The width the title is fitted to.
    int TitleWidth() const;

private:
    QLabel* m_pTitle;
    QScrollArea* m_pScroll;
    QWidget* m_pColumn;
    QVBoxLayout* m_pLayout;
    QList<CBoxButton*> m_buttons;
};
