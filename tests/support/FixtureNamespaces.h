// The namespaces the tests name the fixtures by; each sees the whole fixture set.
#pragma once

namespace testsupport {}
namespace gametest { using namespace testsupport; }
namespace fronttest { using namespace testsupport; }
namespace gameform { using namespace testsupport; }
namespace phototest { using namespace testsupport; }
namespace tooltest { using namespace testsupport; }
namespace patienttest { using namespace testsupport; }
namespace drawing { using namespace testsupport; }
