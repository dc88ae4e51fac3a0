#pragma once
// Where the form and gallery views get their preview reader: one new
// reader per read (the native file's thumbnail reader unless a test put
// another maker in place). Any thread.
#include <functional>
#include <memory>

#include "dataserver/formats/NativeFilePreview.h"

using DatabasePreviewReaderMaker = std::function<std::unique_ptr<CNativeFilePreview>()>;

std::unique_ptr<CNativeFilePreview> MakeDatabasePreviewReader();
// Null restores the native file's reader.
void SetDatabasePreviewReaderMaker(DatabasePreviewReaderMaker maker);
