#pragma once
// Prints every analytics event of the run as a JSON line: {"type":"event","name":...,"params":{...}}.
#include <ostream>

#include "services/Analytics.h"

namespace Velbo::Sim {

class EventPrinter final : public Velbo::Analytics::IAnalyticsSink {
  public:
    explicit EventPrinter(std::ostream& out) : _out(out) {}
    void LogEvent(std::string_view name, std::span<const Velbo::Analytics::Parameter> parameters) override;

  private:
    std::ostream& _out;
};

} // namespace Velbo::Sim
