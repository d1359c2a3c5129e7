// sandboxed [--refuse-signal-actions | --refuse-signal-actions-and-copies]
//           PROGRAM [ARGUMENT...]
//
// Runs the program as a container runtime's default system-call profile runs
// a process without the ptrace capability: the calls that copy memory of a
// process (process_vm_readv, process_vm_writev) fail with EPERM, every other
// call is allowed. With --refuse-signal-actions the one call refused is
// rt_sigaction instead, as a stricter sandbox may refuse it: the program can
// then install no signal handler at all. With
// --refuse-signal-actions-and-copies both rt_sigaction and process_vm_readv
// are refused, as a hostile parent may refuse them: neither a handler nor
// the system can then read memory for the program. The filter is checked
// before the program starts: a launcher that could not refuse the calls
// would make its tests prove nothing, so it fails instead. A machine that
// installs no seccomp filter at all (a user-mode emulator refuses it: it
// would bind the emulator's own calls) cannot run these tests: the
// launcher says so and exits with 77, which the tests count as not run.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// The audit architecture of the processor's system calls, from its facts
// (seccomp:); a filter answers calls of any other architecture with
// "allow".
constexpr unsigned this_architecture = CALCULATOR_SECCOMP_ARCH;

constexpr unsigned refused = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);

// Refuses the calls `first` and `second` (which may be the same).
struct Filter {
  sock_filter steps[8];
};

constexpr Filter refusing(unsigned first, unsigned second) {
  return {{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, this_architecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, first, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, second, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, refused),
  }};
}

bool copying_is_refused() {
  char from = 'x';
  char to = 0;
  iovec local{&to, 1};
  iovec remote{&from, 1};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == -1 &&
         errno == EPERM;
}

bool signal_actions_are_refused() {
  struct sigaction earlier;
  return sigaction(SIGUSR1, nullptr, &earlier) == -1 && errno == EPERM;
}

struct Profile {
  Filter filter;
  bool (*is_in_force)();
  const char* check;
};

bool both_are_refused() {
  return signal_actions_are_refused() && copying_is_refused();
}

struct Option {
  const char* name;  // null: the profile without an option
  Profile profile;
};

const Option options[] = {
    {nullptr,
     {refusing(__NR_process_vm_readv, __NR_process_vm_writev),
      copying_is_refused, "process_vm_readv still allowed"}},
    {"--refuse-signal-actions",
     {refusing(__NR_rt_sigaction, __NR_rt_sigaction),
      signal_actions_are_refused, "rt_sigaction still allowed"}},
    {"--refuse-signal-actions-and-copies",
     {refusing(__NR_rt_sigaction, __NR_process_vm_readv), both_are_refused,
      "rt_sigaction or process_vm_readv still allowed"}},
};

int fail(const char* what) {
  std::fprintf(stderr, "sandboxed: %s: %s\n", what, std::strerror(errno));
  return 125;
}

constexpr int left_out = 77;

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const Profile* profile = &options[0].profile;
  for (const Option& option : options) {
    if (option.name != nullptr && argc > 1 &&
        std::strcmp(argv[1], option.name) == 0) {
      profile = &option.profile;
      first = 2;
    }
  }
  if (argc <= first) {
    std::fprintf(stderr,
                 "usage: sandboxed [--refuse-signal-actions | "
                 "--refuse-signal-actions-and-copies] PROGRAM "
                 "[ARGUMENT...]\n");
    return 125;
  }
  Filter filter = profile->filter;
  constexpr auto length =
      static_cast<unsigned short>(sizeof filter.steps / sizeof filter.steps[0]);
  sock_fprog program{length, filter.steps};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return fail("no_new_privs");
  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    std::printf(
        "Left out: this machine installs no seccomp filter (%s), as a "
        "user-mode emulator does not; the sandbox's tests run where the "
        "processor runs the program itself.\n",
        std::strerror(errno));
    return left_out;
  }
  if (!profile->is_in_force()) return fail(profile->check);
  execv(argv[first], argv + first);
  return fail(argv[first]);
}
