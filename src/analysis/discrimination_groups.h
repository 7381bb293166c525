// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top and bottom groups of one question: the sessions ranked by their standing without the
// question, and the share right among the sessions of each group that were asked it. Sessions
// tied at a group's edge count in proportion to the places left for them.

#include <QtGlobal>
#include <cstdint>
#include <vector>

#include "analysis/item_analysis.h"

namespace item_analysis {

// A share right as a whole fraction; den is never 0.
struct Standing {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

// One session's asking of the question.
struct Asking {
    std::size_t session = 0;  // its place in the file's whole records
    bool right = false;
    Standing withoutIt;  // the session's share right on its other questions
};

class DiscriminationGroups {
public:
    // Each session's whole share right, in file order; every group holds size sessions.
    DiscriminationGroups(const std::vector<Standing>& sessions, qint64 size);

    struct Shares {
        Share top;
        Share bottom;
    };
    // The groups' shares right for a question asked in these askings, at most one per session.
    Shares sharesOf(const std::vector<Asking>& askings);

private:
    struct Ranked {
        Standing standing;
        std::size_t session = 0;
    };
    std::vector<Ranked> ranking_;       // every session by its whole share, best first
    std::vector<unsigned char> asked_;  // per session, while a question's shares are worked out
    qint64 size_ = 0;
};

}  // namespace item_analysis
