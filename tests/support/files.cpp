/*
 * Helpers that treat files as whole byte strings: reading and writing without newline translation,
 * splitting into lines, and checking and removing paths. remove_tree recurses depth first, so each
 * folder is empty before rmdir.
 */
#include "tests/support/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void write_text_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}


bool path_exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

void remove_tree(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link to a folder is unlinked, not descended into.
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        // chmod comes first, so that a folder without read, write or search permission can still
        // be listed and emptied.
        chmod(path.c_str(), 0755);
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* e = readdir(dir)) {
                std::string name = e->d_name;
                if (name != "." && name != "..")
                    remove_tree(path + "/" + name);
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each LF; a last line without LF still counts, and a final LF adds no empty
    // line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
