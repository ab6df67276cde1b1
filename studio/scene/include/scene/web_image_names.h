// The file names under which a web page's images are copied beside the page.
#pragma once

#include <string>
#include <vector>

// One name per path: the file name after the last separator; a name already taken by
// another file gets "-2", "-3" ... before its extension, so that images of one name from
// different folders do not overwrite each other. Names compare without case, as the
// file system of the page's readers may.
std::vector<std::string> WebImageFileNames(const std::vector<std::string>& paths);
