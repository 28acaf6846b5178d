#pragma once
// Under continuous integration (.ci/run, or a service that sets CI=true)
// everything the tests use is installed: there a test that misses a tool
// fails; on a developer's machine it may skip instead.

#include <QTest>

inline bool enIntegracionContinua() {
    return qEnvironmentVariableIsSet("ZEAGRON_CI") || qEnvironmentVariable("CI") == QLatin1String("true");
}

// Skips the test for the given reason, or fails it under continuous
// integration.
#define ZEAGRON_FALTA(motivo)                                                                                          \
    do {                                                                                                               \
        if (enIntegracionContinua())                                                                                   \
            QFAIL(motivo);                                                                                             \
        QSKIP(motivo);                                                                                                 \
    } while (false)
