#pragma once
// Makes file permissions bind the calling thread even when it runs as root: drops the
// capabilities that override them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER)
// from the thread's effective set, and raises them again when it goes. Lets a test show
// what an unwritable directory does on a machine where tests run as root.

#include <cstdint>

namespace testsupport {

class FileAccessAsUser {
public:
    FileAccessAsUser();
    ~FileAccessAsUser();
    FileAccessAsUser(const FileAccessAsUser&) = delete;
    FileAccessAsUser& operator=(const FileAccessAsUser&) = delete;

private:
    std::uint32_t m_dropped = 0;
};

}  // namespace testsupport
