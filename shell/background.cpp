/*
 * Decodes an image file under a temporary memory limit and replaces the caller's image only on
 * success.
 */
#include "shell/background.h"

#include "platform/message.h"
#include "shell/shellids.h"

#include <QImageReader>

bool LoadBackgroundImageFile(const QString& path, QImage& image)
{
    QImageReader reader(path);
    // The limit is process-wide, so it is restored before either return.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kBackgroundAllocationLimitMB);
    QImage read;
    const bool ok = !path.isEmpty() && reader.read(&read) && !read.isNull();
    QImageReader::setAllocationLimit(previousLimit);
    if (!ok) {
        AfxMessageBox(IDS_BACKGROUND_FAILED, MB_OK);
        return false;
    }
    image = read;
    return true;
}

