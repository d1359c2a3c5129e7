// sandboxed PROGRAM [ARGUMENT...]
//
// Runs the program as a container runtime's default system-call profile runs
// a process without the ptrace capability: the calls that copy memory of a
// process (process_vm_readv, process_vm_writev) fail with EPERM, every other
// call is allowed. The filter is checked before the program starts: a
// launcher that could not refuse the calls would make its tests prove
// nothing, so it fails instead.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr unsigned this_architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned this_architecture = AUDIT_ARCH_AARCH64;
#else
#error "no seccomp architecture for this processor"
#endif

constexpr unsigned refused = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);

sock_filter filter[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, this_architecture, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_process_vm_readv, 2, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_process_vm_writev, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_RET | BPF_K, refused),
};

bool copying_is_refused() {
  char from = 'x';
  char to = 0;
  iovec local{&to, 1};
  iovec remote{&from, 1};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == -1 &&
         errno == EPERM;
}

int fail(const char* what) {
  std::fprintf(stderr, "sandboxed: %s: %s\n", what, std::strerror(errno));
  return 125;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sandboxed PROGRAM [ARGUMENT...]\n");
    return 125;
  }
  constexpr auto length =
      static_cast<unsigned short>(sizeof filter / sizeof filter[0]);
  sock_fprog program{length, filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return fail("no_new_privs");
  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    return fail("seccomp filter");
  }
  if (!copying_is_refused()) return fail("process_vm_readv still allowed");
  execv(argv[1], argv + 1);
  return fail(argv[1]);
}
