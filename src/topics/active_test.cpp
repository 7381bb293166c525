#include "topics/active_test.h"

#include "platform/record_file.h"
#include "platform/short_string.h"
#include "platform/work_folder.h"

namespace active_test {

std::string readName(const WorkFolder& folder) {
    constexpr int kRecordSize = 256;
    const auto records = record_file::readAll(folder.file(QStringLiteral("fat.dat")), kRecordSize);
    return records.empty() ? std::string() : short_string::read(records.back().constData(), 255);
}

}  // namespace active_test
