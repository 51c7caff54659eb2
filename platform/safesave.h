#pragma once
// The one way a file is written: through a temporary file beside the target that
// replaces it only after a complete write, so a failed write leaves the old file
// as it was.
#include <functional>

class CException;
class CFile;
class QString;

// Opens `path` for writing, lets `write` fill the file and commits it. On a
// failure the write is abandoned and `report` is told (then false is returned);
// without `report` the exception goes on to the caller.
bool SaveFileSafely(const QString& path, const std::function<void(CFile& file)>& write,
                    const std::function<void(const CException& error)>& report = {});
