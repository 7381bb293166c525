#pragma once
// The user guide shown in the help window: an introduction, the table of contents and one
// section per teacher task, as plain text lines.

#include <QString>

namespace help_guide {

QString text();

}  // namespace help_guide
