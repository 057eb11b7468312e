# Writes SITE/sw.js from TEMPLATE: the worker caches FILES (comma-separated, relative to SITE) and the folder
# itself, in a cache named after a hash of those files, so that any change to the site makes a new worker
# whose install replaces the old cache whole.
string(REPLACE "," ";" names "${FILES}")
set(sums)
foreach(name ${names})
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sums "${sum} ${name}\n")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN names " " files)
set(files "./ ${files}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
