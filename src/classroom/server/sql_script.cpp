// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/server/sql_script.h"

#include <algorithm>

namespace sql_script {

namespace {

// Whether text holds something other than white space and "--" comments.
bool hasStatement(const QString& text) {
    for (const QString& line : text.split(u'\n')) {
        const QString code = line.trimmed();
        if (!code.isEmpty() && !code.startsWith(QStringLiteral("--"))) {
            return true;
        }
    }
    return false;
}

}  // namespace

QStringList statements(const QString& script) {
    QStringList found;
    QString current;
    QString dollarTag;  // the open dollar quote ("$$" or "$name$"), empty outside one
    bool inString = false;
    bool inComment = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        current += c;
        if (inComment) {
            inComment = c != u'\n';
        } else if (!dollarTag.isEmpty()) {
            if (c == u'$' && script.mid(i, dollarTag.size()) == dollarTag) {
                current += dollarTag.mid(1);
                i += dollarTag.size() - 1;
                dollarTag.clear();
            }
        } else if (inString) {
            inString = c != u'\'';
        } else if (c == u'\'') {
            inString = true;
        } else if (c == u'-' && script.mid(i, 2) == QStringLiteral("--")) {
            inComment = true;
        } else if (c == u'$') {
            const qsizetype end = script.indexOf(u'$', i + 1);
            const QString tag = end < 0 ? QString() : script.mid(i, end - i + 1);
            // A tag is $$ or $name$; $1 is a parameter.
            const bool isTag = !tag.isEmpty() && !(tag.size() > 2 && tag[1].isDigit()) &&
                               std::all_of(tag.begin() + 1, tag.end() - 1, [](QChar t) {
                                   return t.isLetterOrNumber() || t == u'_';
                               });
            if (isTag) {
                dollarTag = tag;
                current += tag.mid(1);
                i = end;
            }
        } else if (c == u';') {
            current.chop(1);
            if (hasStatement(current)) {
                found.append(current.trimmed());
            }
            current.clear();
        }
    }
    if (hasStatement(current)) {
        found.append(current.trimmed());
    }
    return found;
}

}  // namespace sql_script
