#include "ServerProcess.h"

ServerProcess::ServerProcess(const std::string& database, const std::vector<std::string>& extra)
    : live_(CLASHLINE_SERVER_BINARY, database, Unlimited(extra)) {}

std::vector<std::string> ServerProcess::Unlimited(std::vector<std::string> extra) {
    // These tests post scores of their own making: the server keeps them unchecked.
    extra.insert(extra.begin(), {"--account-rate", "0", "--address-rate", "0", "--trust-scores"});
    return extra;
}
