/*
 * Deactivates the panel's own object each time it is enabled.
 */
#include "devtools/ConnectDebug.h"

void ConnectDebug::OnEnable() {
    gameObject()->SetActive(false);
}
