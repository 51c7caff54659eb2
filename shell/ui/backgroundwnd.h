#pragma once
// The MDI area of the main frame, painting the background colour and the
// background image (centred, at its own size) behind the child windows.
#include <QImage>
#include <QMdiArea>

class CMDIBackgroundWnd : public QMdiArea {
    Q_OBJECT
public:
    explicit CMDIBackgroundWnd(QWidget* parent = nullptr);

    // Reads the image file; when it cannot be read (or is too large) the user
    // is told, nothing changes and the result is false.
    bool LoadImage(const QString& path);
    void ReleaseImage() { m_image = QImage(); }
    bool HasImage() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    // The image's top-left corner in a viewport of that size (may be negative).
    static QPoint ImageOrigin(const QSize& viewport, const QSize& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
};
