#pragma once
// Mounts a test makes (a read-only folder, a small full disk) go into a
// mount namespace of the test's own, kept private: they vanish with the
// process even when it dies part way, and no other process sees them.

// Enters that namespace once per process; false where it cannot be had
// (the mounts then go into the shared one and are taken away by whoever
// made them).
bool montajePropio();
