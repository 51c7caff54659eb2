#pragma once
// Files made on Windows name their files in any letter case; ours keep theirs.
#include <QString>

// The path itself when it exists; otherwise, when each of its components matches
// an entry of its folder without regard to case, the path as those entries spell
// it; otherwise the path unchanged. Finds "Sample.bar" for a stored "SAMPLE.BAR".
QString FindPathIgnoringCase(const QString& path);
