ALTER DATABASE "++ADATBAZISNEV++" SET client_encoding TO 'UTF8'
GO
ALTER DATABASE "++ADATBAZISNEV++" SET DateStyle TO 'ISO, YMD'
GO
ALTER DATABASE "++ADATBAZISNEV++" SET default_transaction_isolation TO 'read committed'
GO
ALTER DATABASE "++ADATBAZISNEV++" SET standard_conforming_strings TO on
GO
