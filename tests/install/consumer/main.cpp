#include <dbkro/soap/Messages.hpp>
#include <kro/convertToData.hpp>
#include <kro/keys.hpp>

int main()
{
    soap context;
    const int error = soap_call___ns2__EnableLog(&context, "http://127.0.0.1:1/", nullptr, nullptr, nullptr);
    soap_destroy(&context);
    soap_end(&context);
    if (error != SOAP_TCP_ERROR)
        return 1;

    const kro::CPatient patient(kro::NAME, "Jo", "1", "19700101", true, "");
    return kro::convertToDataPatient(&patient)->getCRefName() == "Name" ? 0 : 1;
}
