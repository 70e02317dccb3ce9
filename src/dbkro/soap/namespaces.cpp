#include <dbkro/soap/Messages.hpp>

// Prefix, namespace, and the pattern of other namespaces accepted for it. The runtime takes the SOAP
// version from the first two rows, and declares every row on the envelope in this order.
Namespace namespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", "http://www.w3.org/2003/05/soap-envelope",
     nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", "http://www.w3.org/2003/05/soap-encoding",
     nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns2", DBKRO_SERVICE_NAMESPACE "SulvarSoap", nullptr, nullptr},
    {"ns1", DBKRO_SERVICE_NAMESPACE, nullptr, nullptr},
    {"ns3", DBKRO_SERVICE_NAMESPACE "SulvarSoap12", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
