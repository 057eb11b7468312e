// app tests
