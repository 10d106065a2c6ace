#pragma once
// The user's own folders: the home as the environment or the password
// database names it, and folders checked to be out of other users' reach
// before any of the user's files go into them or are read from them.
#include <string>

namespace plat {

// $HOME when it is an absolute path, else this user's home in the password
// database; empty when neither names one.
std::string homeFolder();

// Empty when the folder may hold this user's files, else why not. From the
// first folder on its path that other users can write (another user's, or one
// open to others' writes) down to the folder itself, each must be a folder of
// this user that nobody else can write, no symbolic link, in a folder where
// nobody else can replace it. Folders not made yet pass.
std::string foreignFolderProblem(const std::string& path);

// Makes the folder and any missing parents (makeDirectories) when the check
// passes, then checks it again; false, with problem saying why, when it
// cannot be made or is not the user's own.
bool makeOwnFolder(const std::string& path, std::string& problem);

}  // namespace plat
