# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check against a small tree of its own: the tree as it is passes, and each planted
# include or link below makes the check fail, naming the fault.
#
#   cmake -DCHECK=check_layers.cmake -DLAYER_FILE=<build>/layers/targets.cmake -DWORK=<folder>
#         -P planted_includes.cmake
cmake_minimum_required(VERSION 3.25)
# The Qt header folders of this machine, from the real tree's description.
include(${LAYER_FILE})

# Each case: name | file to plant into (or LINK:<target>) | line or linked target | expected text
set(cases
    "clean||| "
    "widget header in logic|bank/bank_file.cpp|#include <QPushButton>|<QPushButton> of Qt Widgets"
    "widget header by module path|bank/bank_file.cpp|#include <QtWidgets/QLabel>|<QtWidgets/QLabel> of Qt Widgets"
    "printing header in logic|topics/topic_list.cpp|#include <QPrinter>|<QPrinter> of Qt PrintSupport"
    "own window in logic|topics/topic_list.cpp|#include \"topics/topics_window.h\"|\"topics/topics_window.h\" of zachet_topics_windows"
    "other subsystem's window in logic|topics/topic_list.cpp|#include \"bank/bank_window.h\"|\"bank/bank_window.h\" of zachet_bank_windows"
    "window in a header-only logic header|topics/topic_state.h|#include \"widgets/button.h\"|src/topics/topic_state.h (zachet_topics) includes \"widgets/button.h\""
    "higher subsystem in a lower one|bank/bank_file.cpp|#include \"topics/topic_list.h\"|\"topics/topic_list.h\" of zachet_topics, which zachet_bank does not link"
    "subsystem in the core|core/record.cpp|#include \"bank/bank_file.h\"|\"bank/bank_file.h\" of zachet_bank, which zachet_core does not link"
    "file in no library|bank/stray.cpp|// nothing|src/bank/stray.cpp is in no library"
    "logic linking the widgets|LINK:zachet_bank|zachet_widgets|zachet_bank is plain logic but links Qt6::Widgets"
    "logic linking a window library|LINK:zachet_topics|zachet_bank_windows|zachet_topics is plain logic but links the window library zachet_bank_windows"
    "core linking a subsystem|LINK:zachet_core|zachet_bank|links itself through a circle"
    "sibling layers linking each other|LINK:zachet_widgets|zachet_system|zachet_widgets (widgets) links zachet_system (system), which is not below it"
)

# The tree: core, system and widgets below two subsystems, bank and topics (topics uses the
# bank's logic), each with a window; windows include their logic, the widgets and Qt Widgets.
function(lay_tree root)
    file(REMOVE_RECURSE ${root})
    set(files
        "core/record.h|#pragma once\n#include <QString>\n"
        "core/record.cpp|#include \"core/record.h\"\n#include <QFile>\n"
        "system/clock.cpp|#include \"core/record.h\"\n"
        "widgets/button.h|#pragma once\n#include <QPushButton>\n#include \"core/record.h\"\n"
        "widgets/button.cpp|#include \"widgets/button.h\"\n"
        "bank/bank_file.h|#pragma once\n#include \"core/record.h\"\n"
        "bank/bank_file.cpp|#include \"bank/bank_file.h\"\n#include <QImage>\n"
        "bank/bank_window.h|#pragma once\n#include <QDialog>\n"
        "bank/bank_window.cpp|#include \"bank/bank_window.h\"\n#include \"bank/bank_file.h\"\n#include \"widgets/button.h\"\n"
        "topics/topic_state.h|#pragma once\n#include \"bank/bank_file.h\"\n"
        "topics/topic_list.h|#pragma once\n#include \"topics/topic_state.h\"\n"
        "topics/topic_list.cpp|#include \"topics/topic_list.h\"\n#include \"core/record.h\"\n"
        "topics/topics_window.h|#pragma once\n#include <QWidget>\n#include \"topics/topic_list.h\"\n"
        "topics/topics_window.cpp|#include \"topics/topics_window.h\"\n#include \"bank/bank_window.h\"\n#include <QtWidgets/QLabel>\n"
    )
    foreach(entry IN LISTS files)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 path)
        list(GET parts 1 text)
        string(REPLACE "\\n" "\n" text "${text}")
        file(WRITE ${root}/src/${path} "${text}")
    endforeach()
endfunction()

# The libraries of the tree; EXTRA_LINK adds one link to one of them.
function(describe_tree root extra_target extra_link)
    set(s ${root}/src)
    set(libraries
        "zachet_core|${s}/core/record.cpp|Qt6::Core"
        "zachet_system|${s}/system/clock.cpp|zachet_core"
        "zachet_widgets|${s}/widgets/button.cpp|zachet_core,Qt6::Widgets"
        "zachet_bank|${s}/bank/bank_file.cpp|zachet_core,Qt6::Gui"
        "zachet_bank_windows|${s}/bank/bank_window.cpp|zachet_bank,zachet_widgets"
        "zachet_topics|${s}/topics/topic_list.cpp|zachet_bank"
        "zachet_topics_windows|${s}/topics/topics_window.cpp|zachet_topics,zachet_bank_windows"
    )
    set(text "set(LAYER_SOURCE_DIR \"${s}\")\n")
    foreach(module Core Gui Widgets PrintSupport)
        string(APPEND text "set(LAYER_QT_Qt${module}_DIR \"${LAYER_QT_Qt${module}_DIR}\")\n")
    endforeach()
    set(names "")
    foreach(entry IN LISTS libraries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 sources)
        list(GET parts 2 links)
        string(REPLACE "," ";" links "${links}")
        if(name STREQUAL extra_target)
            list(APPEND links ${extra_link})
        endif()
        list(APPEND names ${name})
        string(APPEND text "set(LAYER_${name}_KIND library)\n"
                           "set(LAYER_${name}_SOURCES \"${sources}\")\n"
                           "set(LAYER_${name}_LINKS \"${links}\")\n")
    endforeach()
    string(APPEND text "set(LAYER_TARGETS \"${names}\")\n")
    file(WRITE ${root}/targets.cmake "${text}")
endfunction()

set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 name)
    list(GET parts 1 where)
    list(GET parts 2 what)
    list(GET parts 3 expected)
    string(MAKE_C_IDENTIFIER "${name}" folder)
    set(root ${WORK}/${folder})
    lay_tree(${root})
    set(extra_target "")
    set(extra_link "")
    if(where MATCHES "^LINK:(.*)")
        set(extra_target ${CMAKE_MATCH_1})
        set(extra_link ${what})
    elseif(where)
        file(APPEND ${root}/src/${where} "${what}\n")
    endif()
    describe_tree(${root} "${extra_target}" "${extra_link}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_FILE=${root}/targets.cmake -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    if(name STREQUAL "clean")
        if(NOT result EQUAL 0)
            list(APPEND failures "the clean tree fails the check: ${output}")
        endif()
    elseif(result EQUAL 0)
        list(APPEND failures "${name}: the check passed")
    else()
        string(FIND "${output}" "${expected}" at)
        if(at EQUAL -1)
            list(APPEND failures "${name}: the check failed without \"${expected}\": ${output}")
        endif()
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "The layer check:\n  ${text}")
endif()
