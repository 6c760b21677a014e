#pragma once
// Large catalogues made on demand, for benchmarks and load tests of the client's collectors.
#include <string>

namespace kvtest {

class CatalogueGenerator {
public:
    // A whole camera catalogue (UTF-8 "Response"/"CameraList" text) of `count` cameras with
    // identifiers of type code 131, spread over ten departments, half of them online.
    static std::string Cameras(int count, const std::string& platformId);

    // A record search answer ("Response"/"RecordInfo") of `count` back-to-back scheduled
    // recordings of one camera over one day ("YYYY-MM-DD"), at most one a second.
    static std::string Records(int count, const std::string& cameraId, const std::string& day);
    // The camera and the day the generated records belong to.
    static constexpr const char* kRecordCamera = "34020000001310000001";
    static constexpr const char* kRecordDay = "2013-05-07";

    // The identifier of generated camera `index` (0-based): 20 digits, type code 131.
    static std::string CameraId(int index);
};

}  // namespace kvtest
