#pragma once
// The report sink's store: keeps nothing, hands every committed report and refused request to
// its sink, and so answers every report as newly stored.

#include "collector/report_store.h"

namespace kavo::host {

class ReportSink;

class ReportSinkStore : public collector::ReportStore {
public:
    explicit ReportSinkStore(ReportSink& sink) : m_sink(sink) {}

    bool open(std::string&) override { return true; }
    bool commit(std::span<const collector::Arrival> arrivals,
                std::span<const collector::Rejection> rejections,
                std::vector<collector::Stored>& outcomes, std::string& error) override;
    bool forEachReport(const std::function<void(const collector::StoredReport&)>&,
                       std::string&) override {
        return true;
    }
    bool forEachRejection(const std::function<void(const collector::Rejection&)>&,
                          std::string&) override {
        return true;
    }

private:
    ReportSink& m_sink;
};

} // namespace kavo::host
