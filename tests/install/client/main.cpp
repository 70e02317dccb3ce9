#include <dbkro/dbkro.hpp>
#include <dbkro/dbkroException.hpp>

#include <cstdlib>

// A service that is not there: the client must say so.
int main()
{
    setenv("DBKRO_ENDPOINT", "http://127.0.0.1:1/", 1);
    try {
        dbkro::dbkro client;
        delete client.getPatientsList();
    } catch (const dbkro::dbkroException&) {
        return 0;
    }
    return 1;
}
