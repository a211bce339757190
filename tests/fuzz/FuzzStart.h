#pragma once
// The start-up the targets share: the program's UTF-8 locale and, for the targets that
// judge addresses, the hosts the settings trust.

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

inline const std::vector<std::string> kFuzzTrustedHosts = {"127.0.0.1:47110", "portal.example"};

// For LLVMFuzzerInitialize.
inline int FuzzStart(bool trustHosts) {
    setlocale(LC_ALL, "C.UTF-8");
    if (trustHosts) {
        std::string list;
        for (const std::string& host : kFuzzTrustedHosts) list += (list.empty() ? "" : ",") + host;
        setenv("VARNOSK_TRUSTED_HOSTS", list.c_str(), 1);
    }
    return 0;
}
