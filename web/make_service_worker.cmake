# Writes SITE/service-worker.js from TEMPLATE: the list of FILES (names in
# SITE) and a digest of their contents, which names the worker's cache.
set(contents "")
set(quoted "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND contents "${file} ${digest}\n")
    list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 SOUNDSIZE_SITE_DIGEST "${contents}")
string(SUBSTRING ${SOUNDSIZE_SITE_DIGEST} 0 16 SOUNDSIZE_SITE_DIGEST)
list(JOIN quoted ", " SOUNDSIZE_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
