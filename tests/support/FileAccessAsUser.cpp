/*
 * Clears three capability bits of the calling thread on construction and sets them again on
 * destruction, so both must happen on the same thread.
 */
#include "support/FileAccessAsUser.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {
namespace {

// Bits 1, 2 and 3, together 0xE; all lie below 32, so only data[0] matters.
constexpr std::uint32_t kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// capget/capset act on the calling thread only, which is what is wanted here.
bool Effective(std::uint32_t* effective, __user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    *effective = data[0].effective;
    return true;
}

void SetEffective(std::uint32_t effective) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    std::uint32_t current = 0;
    // capset replaces all sets at once, so the permitted and inheritable ones are read first and
    // handed back unchanged.
    if (!Effective(&current, data)) return;
    data[0].effective = effective;
    syscall(SYS_capset, &header, data);
}

}  // namespace

FileAccessAsUser::FileAccessAsUser() {
    __user_cap_data_struct data[2] = {};
    std::uint32_t effective = 0;
    if (!Effective(&effective, data)) return;
    // Remembers just the bits that were set, so the destructor never raises one the thread lacked.
    m_dropped = effective & kOverrides;
    if (m_dropped != 0) SetEffective(effective & ~kOverrides);
}

FileAccessAsUser::~FileAccessAsUser() {
    if (m_dropped == 0) return;
    __user_cap_data_struct data[2] = {};
    std::uint32_t effective = 0;
    if (Effective(&effective, data)) SetEffective(effective | m_dropped);
}

}  // namespace testsupport
