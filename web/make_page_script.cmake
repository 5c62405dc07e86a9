# Writes OUTPUT, the page's classic script, from MODULES: ES modules, each
# importing by name only from the ones before it, in one function's scope,
# in that order. Their imports of each other go (the names are there
# already) and their exports become plain declarations; any other import or
# export, which a classic script cannot hold, fails the build.
set(names "")
foreach(module IN LISTS MODULES)
    get_filename_component(name ${module} NAME)
    list(APPEND names ${name})
endforeach()
list(JOIN names ", " names)
set(script "// The page's script, made at build time from its modules in web/site/: ${names}.\n(() => {\n'use strict';\n")
foreach(module IN LISTS MODULES)
    get_filename_component(name ${module} NAME)
    file(READ ${module} text)
    string(REGEX REPLACE "(^|\n)import {[^}\n]*} from '\\./[a-z_]+\\.js';\n" "\\1" text "${text}")
    string(REGEX REPLACE "(^|\n)export (const|function|async function|class) " "\\1\\2 " text "${text}")
    string(REGEX MATCH "(^|\n)[ \t]*(import|export)[ {*]|[^a-zA-Z_.]import[ \t]*\\(" left "${text}")
    if(left)
        message(FATAL_ERROR "${module}: an import or export that one classic script cannot hold: \"${left}\"")
    endif()
    string(APPEND script "\n// ---- ${name} ----\n${text}")
endforeach()
string(APPEND script "})();\n")
file(WRITE ${OUTPUT} "${script}")
