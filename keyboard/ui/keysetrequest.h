#pragma once
// The file chooser's request for a key-set file: its filter, extension and
// title, starting in the working directory.
#include "platform/windowservices.h"

FileRequest KeySetFileRequest(unsigned titleId);
