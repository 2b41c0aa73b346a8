INSERT INTO JOGCIM (TIPUS,MEGNEVEZES,ALAPERTELMEZETT) VALUES
    ('B','Egyéb kp. bevét',NULL),
    ('B','Kp. felvét bankból',NULL),
    ('B','Kimenő számla kiegy.','T'),
    ('K','Egyéb kp. kiadás',NULL),
    ('K','Bérfizetés',NULL),
    ('K','Bejövő számla kiegy.','T'),
    ('M','Kölcsön',NULL),
    ('M','Előleg',NULL)
GO
