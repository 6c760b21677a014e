#pragma once
// Large catalogues made on demand, for benchmarks and load tests of the client's collectors.
#include <string>

namespace kvtest {

class CatalogueGenerator {
public:
    // A whole camera catalogue (UTF-8 "Response"/"CameraList" text) of `count` cameras with
    // identifiers of type code 131, spread over ten departments, half of them online.
    static std::string Cameras(int count, const std::string& platformId);

    // The identifier of generated camera `index` (0-based): 20 digits, type code 131.
    static std::string CameraId(int index);
};

}  // namespace kvtest
