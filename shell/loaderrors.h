#pragma once
// The messages for failures while a deck, box or key set is read.
#include <QString>
#include <exception>

// Shows the message for a failure while `path` was read and returns true; for a
// file that is missing or a bad path it shows nothing and returns false, leaving
// the case to the caller. Never throws.
bool ReportLoadException(const QString& path, const std::exception& e);
// The same for an exception of any kind (from catch (...)).
bool ReportLoadException(const QString& path, std::exception_ptr e);
