/*
 * Moves the process, once, into a mount namespace of its own with all mounts made private, and
 * caches whether that worked.
 */
#include "montajepropio.h"

#include <sched.h>
#include <sys/mount.h>

bool montajePropio() {
    static const bool hecho = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return false;
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return hecho;
}
