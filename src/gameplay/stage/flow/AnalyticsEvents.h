#pragma once

namespace Rollshot::Stage {

// The analytics event and parameter names the stage run sends.
struct AnalyticsEvents {
    struct StageStarted {
        static constexpr const char* Key = "StageStarted";
        struct Parameters {
            static constexpr const char* StageNumber = "StageNumber";
        };
    };
    struct StageComplete {
        static constexpr const char* Key = "StageComplete";
        struct Parameters {
            static constexpr const char* StageNumber = "StageNumber";
        };
    };
};

}  // namespace Rollshot::Stage
