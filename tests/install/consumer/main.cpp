#include <kro/convertToData.hpp>
#include <kro/keys.hpp>

int main()
{
    const kro::CPatient patient(kro::NAME, "Jo", "1", "19700101", true, "");
    return kro::convertToDataPatient(&patient)->getCRefName() == "Name" ? 0 : 1;
}
